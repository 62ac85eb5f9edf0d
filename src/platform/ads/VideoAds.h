#pragma once
// The rewarded-video and interstitial advert service as the game sees it. Initialise it once with
// the app's key; it then fetches rewarded videos by itself (availability changes are reported as
// events). Interstitials are loaded on request. Outcomes arrive as the events of VideoAdEvents,
// delivered on the frame thread by its dispatcher component.
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

class VideoAds {
 public:
  // `adUnits` empty: every unit the key has.
  static void Init(const std::string& appKey, const std::vector<std::string>& adUnits = {});
  static void SetUserId(const std::string& userId);
  // True: rewards are reported to the app through its rewarded event (no server callback).
  static void SetClientSideCallbacks(bool clientSide);
  static void SetConsent(bool consent);

  static bool IsRewardedVideoAvailable();
  static bool IsDemandOnlyRewardedVideoAvailable(const std::string& instanceId);
  // placementName "" is the default placement.
  static void ShowRewardedVideo(const std::string& placementName = "");
  static void ShowDemandOnlyRewardedVideo(const std::string& instanceId);
  static AdPlacement GetPlacementInfo(const std::string& placementName);
  static bool IsRewardedVideoPlacementCapped(const std::string& placementName);

  static void LoadInterstitial();
  static void LoadDemandOnlyInterstitial(const std::string& instanceId);
  static bool IsInterstitialReady();
  static bool IsDemandOnlyInterstitialReady(const std::string& instanceId);
  static void ShowInterstitial(const std::string& placementName = "");
  static void ShowDemandOnlyInterstitial(const std::string& instanceId);
  static bool IsInterstitialPlacementCapped(const std::string& placementName);

  // The app went to the background (true) or came back.
  static void OnApplicationPause(bool paused);
};

}  // namespace platform::ads
