#pragma once
// The rewarded-video and interstitial service, one call each. The game itself uses VideoInit,
// SetUserId, SetClientSideCallbacks, IsRewardReady, ShowReward, LoadInterstitial,
// IsInterstitialReady and ShowInterstitial; the rest serve the demo scene.
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace ORVO::Advertisement::Video {

class OrvoVideoHandler {
 public:
  // With the application key of the advert data file (read by the banner start-up before).
  static void VideoInit();
  static void VideoInit(const std::string& appkey, const std::string& unitid);
  static void VideoInit(const std::string& appkey, const std::vector<std::string>& unitid);
  static void SetUserId(const std::string& userid);
  static void SetClientSideCallbacks(bool isclientsidecallback);
  static void SetConsent(bool isConsent);

  static bool IsRewardReady();
  static bool IsRewardedVideoAvailable();
  static bool IsDemandOnlyRewardReady(const std::string& instanceid);
  static void ShowReward();
  static void ShowDemandOnlyReward(const std::string& placementname);
  static platform::ads::AdPlacement GetPlacement(const std::string& placementname);
  static bool IsRewardedVideoPlacementCapped(const std::string& placementName);

  static void LoadInterstitial();
  static void LoadDemandOnlyInterstitial(const std::string& placementname);
  static bool IsInterstitialReady();
  static bool IsDemandOnlyInterstitialReady(const std::string& instanceid);
  static void ShowInterstitial();
  static void ShowDemandOnlyInterstitial(const std::string& placementname);
  static bool IsInterstitialPlacementCapped(const std::string& placementName);

  // The app went to the background (true) or returned.
  static void OnApplicationPause(bool isPaused);
};

}  // namespace ORVO::Advertisement::Video
