#pragma once
// Stand-in for the advert service the end of a race calls: the interstitial reports itself ready
// and over at once, so the race flow runs through its last states. It goes when the advert
// manager lands. The counter lets the tests see which calls the flow made.
namespace Game07SceneGroup::StandIn {

struct OrvoAdvManager {
  static void LoadInterstitial() {}
  static bool IsInterstitialReady() { return true; }
  static void ShowInterstitial() { ++showInterstitialCount; }
  static bool isInterAdEnd() { return true; }
  static inline int showInterstitialCount = 0;
};

}  // namespace Game07SceneGroup::StandIn
