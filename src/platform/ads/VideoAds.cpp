/*
 * Forwards each call to whatever CurrentAdNetwork() returns at that moment and keeps no state of
 * its own. The plain and demand-only calls share the same network methods, told apart by the
 * instance id: empty for plain calls, non-empty for demand-only ones.
 */
#include "platform/ads/VideoAds.h"

#include "platform/ads/AdNetwork.h"

namespace platform::ads {

void VideoAds::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  CurrentAdNetwork().InitVideo(appKey, adUnits);
}
void VideoAds::SetUserId(const std::string& userId) { CurrentAdNetwork().SetUserId(userId); }
void VideoAds::SetClientSideCallbacks(bool clientSide) { CurrentAdNetwork().SetClientSideCallbacks(clientSide); }
void VideoAds::SetConsent(bool consent) { CurrentAdNetwork().SetConsent(consent); }

bool VideoAds::IsRewardedVideoAvailable() { return CurrentAdNetwork().IsRewardedVideoAvailable(""); }
bool VideoAds::IsDemandOnlyRewardedVideoAvailable(const std::string& instanceId) {
  // An empty id would ask about the plain rewarded video instead, so it is answered false without
  // asking the network.
  return !instanceId.empty() && CurrentAdNetwork().IsRewardedVideoAvailable(instanceId);
}
void VideoAds::ShowRewardedVideo(const std::string& placementName) {
  CurrentAdNetwork().ShowRewardedVideo(placementName, "");
}
void VideoAds::ShowDemandOnlyRewardedVideo(const std::string& instanceId) {
  // With an empty id this would become a plain show of the default placement, so the call is
  // dropped; no event is queued here to tell the caller.
  if (!instanceId.empty()) CurrentAdNetwork().ShowRewardedVideo("", instanceId);
}
AdPlacement VideoAds::GetPlacementInfo(const std::string& placementName) {
  return CurrentAdNetwork().GetPlacementInfo(placementName);
}
bool VideoAds::IsRewardedVideoPlacementCapped(const std::string& placementName) {
  return CurrentAdNetwork().IsRewardedVideoPlacementCapped(placementName);
}

void VideoAds::LoadInterstitial() { CurrentAdNetwork().LoadInterstitial(""); }
void VideoAds::LoadDemandOnlyInterstitial(const std::string& instanceId) {
  // Without the check an empty id would load the plain interstitial.
  if (!instanceId.empty()) CurrentAdNetwork().LoadInterstitial(instanceId);
}
bool VideoAds::IsInterstitialReady() { return CurrentAdNetwork().IsInterstitialReady(""); }
bool VideoAds::IsDemandOnlyInterstitialReady(const std::string& instanceId) {
  return !instanceId.empty() && CurrentAdNetwork().IsInterstitialReady(instanceId);
}
void VideoAds::ShowInterstitial(const std::string& placementName) {
  CurrentAdNetwork().ShowInterstitial(placementName, "");
}
void VideoAds::ShowDemandOnlyInterstitial(const std::string& instanceId) {
  // An empty id is dropped silently, since it would otherwise act as ShowInterstitial with an
  // empty placement name.
  if (!instanceId.empty()) CurrentAdNetwork().ShowInterstitial("", instanceId);
}
bool VideoAds::IsInterstitialPlacementCapped(const std::string& placementName) {
  return CurrentAdNetwork().IsInterstitialPlacementCapped(placementName);
}

void VideoAds::OnApplicationPause(bool paused) { CurrentAdNetwork().OnApplicationPause(paused); }

}  // namespace platform::ads
