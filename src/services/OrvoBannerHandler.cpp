/*
 * Starts the banner service, reading the advert data first because GetBannerAppId only looks at
 * the stored record; the read's result is not checked, so a failure passes on an empty identifier.
 */
#include "services/OrvoBannerHandler.h"

#include "platform/ads/BannerView.h"
#include "services/OrvoAdvertisementDataHandler.h"

namespace ORVO::Advertisement::Banner {

void OrvoBannerHandler::BannerInit() {
  OrvoAdvertisementDataHandler::LoadAppToken();
  BannerInit(OrvoAdvertisementDataHandler::GetBannerAppId());
}

void OrvoBannerHandler::BannerInit(const std::string& unitId) { platform::ads::BannerAds::Initialize(unitId); }

}  // namespace ORVO::Advertisement::Banner
