#pragma once
// The banner service's view under the wrapper's name.
#include <string>

#include "platform/ads/BannerView.h"

namespace ORVO::Advertisement::Banner {

class OrvoBannerView : public platform::ads::BannerView {
 public:
  OrvoBannerView(const std::string& unitId, platform::ads::AdSize size, platform::ads::AdPosition position)
      : BannerView(unitId, size, position) {}
  // x, y: points from the screen's top-left corner.
  OrvoBannerView(const std::string& unitId, platform::ads::AdSize size, int x, int y)
      : BannerView(unitId, size, x, y) {}
};

}  // namespace ORVO::Advertisement::Banner
