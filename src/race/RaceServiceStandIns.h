#pragma once
// Stand-ins for the services the end of a race calls: the screen transition, the connection
// check and the interstitial advert. Each reports success at once, so the race flow runs through
// its last states; they are replaced by the real services when those land. The counters let the
// tests see which calls the flow made.
namespace Game07SceneGroup::StandIn {

struct Transition {
  static void Open(float /*seconds*/) { ++openCount; }
  static bool IsEndOpen() { return true; }
  static inline int openCount = 0;
};

struct ConnectionErrorLayer {
  // True when there is no connection and the error layer is now showing.
  static bool CheckAndDispOn() { return false; }
};

struct OrvoAdvManager {
  static void LoadInterstitial() {}
  static bool IsInterstitialReady() { return true; }
  static void ShowInterstitial() { ++showInterstitialCount; }
  static bool isInterAdEnd() { return true; }
  static inline int showInterstitialCount = 0;
};

}  // namespace Game07SceneGroup::StandIn
