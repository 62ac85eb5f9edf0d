#pragma once
// Reads the advert identifiers from the packaged data file. When the file is missing or does not
// hold the four string members, that is logged (as a warning: the game plays on) and there is no
// data: every identifier below is empty, and the services, initialised with nothing, stay off.
#include <memory>
#include <optional>
#include <string>

#include "services/BannerType.h"
#include "services/OrvoAdvertisementData.h"

namespace ORVO::Advertisement {

class OrvoAdvertisementDataHandler {
 public:
  static constexpr const char* JsonDataFileName = "ORVO/OrvoAdvertisementData";

  // The data last read; empty when the last read failed (or none was made).
  static inline std::shared_ptr<const OrvoAdvertisementData> advertisementData;

  // Reads the file into a new record in place of any earlier one; false when it could not.
  static bool LoadAppToken();
  static std::string GetBannerAppId();
  // The unit of a banner size; none for any other value, and without data.
  static std::optional<std::string> GetBannerId(BannerType bannerType);
  static std::string GetVideoId();
};

}  // namespace ORVO::Advertisement
