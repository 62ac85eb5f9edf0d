/*
 * Forwards ad calls to VideoAds one for one and keeps no state of its own, so readiness, capping
 * and consent live in that service. Calls come in two families: the plain ones take no id, while
 * the demand-only ones pass a string with each call. What happens after a show call is not
 * returned here; it reaches the game through handlers added with OrvoRewardCallBack.
 */
#include "services/OrvoVideoHandler.h"

#include "platform/ads/VideoAds.h"
#include "services/OrvoAdvertisementDataHandler.h"

namespace ORVO::Advertisement::Video {

using platform::ads::VideoAds;

// Reads the id when called, so the advert data must be loaded before this overload runs; the other
// two take their ids from the caller.
void OrvoVideoHandler::VideoInit() { VideoAds::Init(OrvoAdvertisementDataHandler::GetVideoId()); }
void OrvoVideoHandler::VideoInit(const std::string& appkey, const std::string& unitid) {
  // The braces make a list of one, so a single unit takes the same form as the vector overload
  // below.
  VideoAds::Init(appkey, {unitid});
}
void OrvoVideoHandler::VideoInit(const std::string& appkey, const std::vector<std::string>& unitid) {
  VideoAds::Init(appkey, unitid);
}
void OrvoVideoHandler::SetUserId(const std::string& userid) { VideoAds::SetUserId(userid); }
void OrvoVideoHandler::SetClientSideCallbacks(bool isclientsidecallback) {
  VideoAds::SetClientSideCallbacks(isclientsidecallback);
}
void OrvoVideoHandler::SetConsent(bool isConsent) { VideoAds::SetConsent(isConsent); }

// Gives the same answer as IsRewardedVideoAvailable; a change to one belongs in both.
bool OrvoVideoHandler::IsRewardReady() { return VideoAds::IsRewardedVideoAvailable(); }
bool OrvoVideoHandler::IsRewardedVideoAvailable() { return VideoAds::IsRewardedVideoAvailable(); }
bool OrvoVideoHandler::IsDemandOnlyRewardReady(const std::string& instanceid) {
  return VideoAds::IsDemandOnlyRewardedVideoAvailable(instanceid);
}
// Does not test readiness itself; a caller that needs to know asks IsRewardReady first.
void OrvoVideoHandler::ShowReward() { VideoAds::ShowRewardedVideo(); }
void OrvoVideoHandler::ShowDemandOnlyReward(const std::string& placementname) {
  VideoAds::ShowDemandOnlyRewardedVideo(placementname);
}
platform::ads::AdPlacement OrvoVideoHandler::GetPlacement(const std::string& placementname) {
  return VideoAds::GetPlacementInfo(placementname);
}
bool OrvoVideoHandler::IsRewardedVideoPlacementCapped(const std::string& placementName) {
  return VideoAds::IsRewardedVideoPlacementCapped(placementName);
}

void OrvoVideoHandler::LoadInterstitial() { VideoAds::LoadInterstitial(); }
void OrvoVideoHandler::LoadDemandOnlyInterstitial(const std::string& placementname) {
  VideoAds::LoadDemandOnlyInterstitial(placementname);
}
bool OrvoVideoHandler::IsInterstitialReady() { return VideoAds::IsInterstitialReady(); }
bool OrvoVideoHandler::IsDemandOnlyInterstitialReady(const std::string& instanceid) {
  return VideoAds::IsDemandOnlyInterstitialReady(instanceid);
}
void OrvoVideoHandler::ShowInterstitial() { VideoAds::ShowInterstitial(); }
void OrvoVideoHandler::ShowDemandOnlyInterstitial(const std::string& placementname) {
  VideoAds::ShowDemandOnlyInterstitial(placementname);
}
bool OrvoVideoHandler::IsInterstitialPlacementCapped(const std::string& placementName) {
  return VideoAds::IsInterstitialPlacementCapped(placementName);
}

void OrvoVideoHandler::OnApplicationPause(bool isPaused) { VideoAds::OnApplicationPause(isPaused); }

}  // namespace ORVO::Advertisement::Video
