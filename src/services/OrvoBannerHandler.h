#pragma once
// Starts the banner service.
#include <string>

namespace ORVO::Advertisement::Banner {

class OrvoBannerHandler {
 public:
  // Reads the advert data file and initialises the service with its application identifier.
  static void BannerInit();
  // Initialises the service with this identifier (no file is read).
  static void BannerInit(const std::string& unitId);
};

}  // namespace ORVO::Advertisement::Banner
