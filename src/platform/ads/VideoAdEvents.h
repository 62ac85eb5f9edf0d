#pragma once
// The events of the rewarded-video and interstitial service, and the component that delivers
// them. The network queues what happened; the first live VideoAdEvents component calls the
// handlers in its frame tick, in the order things happened. (The network adds a plain one on a
// kept object when it is initialised and the game has placed none.)
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Component.h"

namespace platform::ads {

enum class VideoAdEventType {
  // Rewarded video.
  RewardedVideoAdOpened,
  RewardedVideoAdClosed,
  RewardedVideoAvailabilityChanged,  // available
  RewardedVideoAdStarted,
  RewardedVideoAdEnded,
  RewardedVideoAdRewarded,    // placement
  RewardedVideoAdShowFailed,  // error
  RewardedVideoAdClicked,     // placement
  RewardedVideoAdOpenedDemandOnly,
  RewardedVideoAdClosedDemandOnly,
  RewardedVideoAvailabilityChangedDemandOnly,
  RewardedVideoAdRewardedDemandOnly,
  RewardedVideoAdShowFailedDemandOnly,
  RewardedVideoAdClickedDemandOnly,
  // Interstitial.
  InterstitialAdReady,
  InterstitialAdLoadFailed,  // error
  InterstitialAdShowSucceeded,
  InterstitialAdShowFailed,  // error
  InterstitialAdClicked,
  InterstitialAdOpened,
  InterstitialAdClosed,
  InterstitialAdReadyDemandOnly,
  InterstitialAdLoadFailedDemandOnly,
  InterstitialAdShowSucceededDemandOnly,
  InterstitialAdShowFailedDemandOnly,
  InterstitialAdClickedDemandOnly,
  InterstitialAdOpenedDemandOnly,
  InterstitialAdClosedDemandOnly,
  InterstitialAdRewarded,
};

struct VideoAdEvent {
  VideoAdEventType type;
  std::string instanceId;  // demand-only events
  bool available = false;
  AdPlacement placement;
  AdError error;
};

class VideoAdEvents : public Component {
 public:
  // Rewarded video.
  static inline AdEvent<> onRewardedVideoAdOpenedEvent;
  static inline AdEvent<> onRewardedVideoAdClosedEvent;
  static inline AdEvent<bool> onRewardedVideoAvailabilityChangedEvent;
  static inline AdEvent<> onRewardedVideoAdStartedEvent;
  static inline AdEvent<> onRewardedVideoAdEndedEvent;
  static inline AdEvent<const AdPlacement&> onRewardedVideoAdRewardedEvent;
  static inline AdEvent<const AdError&> onRewardedVideoAdShowFailedEvent;
  static inline AdEvent<const AdPlacement&> onRewardedVideoAdClickedEvent;
  static inline AdEvent<const std::string&> onRewardedVideoAdOpenedDemandOnlyEvent;
  static inline AdEvent<const std::string&> onRewardedVideoAdClosedDemandOnlyEvent;
  static inline AdEvent<const std::string&, bool> onRewardedVideoAvailabilityChangedDemandOnlyEvent;
  static inline AdEvent<const std::string&, const AdPlacement&> onRewardedVideoAdRewardedDemandOnlyEvent;
  static inline AdEvent<const std::string&, const AdError&> onRewardedVideoAdShowFailedDemandOnlyEvent;
  static inline AdEvent<const std::string&, const AdPlacement&> onRewardedVideoAdClickedDemandOnlyEvent;
  // Interstitial.
  static inline AdEvent<> onInterstitialAdReadyEvent;
  static inline AdEvent<const AdError&> onInterstitialAdLoadFailedEvent;
  static inline AdEvent<> onInterstitialAdShowSucceededEvent;
  static inline AdEvent<const AdError&> onInterstitialAdShowFailedEvent;
  static inline AdEvent<> onInterstitialAdClickedEvent;
  static inline AdEvent<> onInterstitialAdOpenedEvent;
  static inline AdEvent<> onInterstitialAdClosedEvent;
  static inline AdEvent<const std::string&> onInterstitialAdReadyDemandOnlyEvent;
  static inline AdEvent<const std::string&, const AdError&> onInterstitialAdLoadFailedDemandOnlyEvent;
  static inline AdEvent<const std::string&> onInterstitialAdShowSucceededDemandOnlyEvent;
  static inline AdEvent<const std::string&, const AdError&> onInterstitialAdShowFailedDemandOnlyEvent;
  static inline AdEvent<const std::string&> onInterstitialAdClickedDemandOnlyEvent;
  static inline AdEvent<const std::string&> onInterstitialAdOpenedDemandOnlyEvent;
  static inline AdEvent<const std::string&> onInterstitialAdClosedDemandOnlyEvent;
  static inline AdEvent<> onInterstitialAdRewardedEvent;

  // The network's side: an event to deliver at the dispatcher's next tick.
  static void Queue(VideoAdEvent event);
  // Events waiting for a dispatcher.
  static size_t queuedCount();
  // Forgets queued events (a fresh world), or those and every handler too (tests).
  static void ClearQueued();
  static void Clear();
  // The live dispatcher, or nullptr.
  static VideoAdEvents* dispatcher();
  // Delivers the queued events now; the dispatcher's tick does this.
  static void Dispatch();

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnDestroyed() override;
};

}  // namespace platform::ads
