#pragma once
// One call per rewarded-video event: each adds the handler to that event of the video service (the
// handler runs on the frame thread) and returns its id, for removal from the event.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace ORVO::Advertisement::Video {

class OrvoRewardCallBack {
 public:
  using AdError = platform::ads::AdError;
  using AdPlacement = platform::ads::AdPlacement;

  static int SetOnRewardedVideoAdOpenedEvent(std::function<void()> handler);
  static int SetOnRewardedVideoAdClosedEvent(std::function<void()> handler);
  static int SetOnRewardedVideoAvailabilityChangedEvent(std::function<void(bool)> handler);
  static int SetOnRewardedVideoAdStartedEvent(std::function<void()> handler);
  static int SetOnRewardedVideoAdEndedEvent(std::function<void()> handler);
  static int SetOnRewardedVideoAdRewardedEvent(std::function<void(const AdPlacement&)> handler);
  static int SetOnRewardedVideoAdShowFailedEvent(std::function<void(const AdError&)> handler);
  static int SetOnRewardedVideoAdClickedEvent(std::function<void(const AdPlacement&)> handler);
  static int SetOnRewardedVideoAdOpenedDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetOnRewardedVideoAdClosedDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetonRewardedVideoAvailabilityChangedDemandOnlyEvent(
      std::function<void(const std::string&, bool)> handler);
  static int SetOnRewardedVideoAdRewardedDemandOnlyEvent(
      std::function<void(const std::string&, const AdPlacement&)> handler);
  static int SetOnRewardedVideoAdShowFailedDemandOnlyEvent(
      std::function<void(const std::string&, const AdError&)> handler);
  static int SetOnRewardedVideoAdClickedDemandOnlyEvent(
      std::function<void(const std::string&, const AdPlacement&)> handler);
};

}  // namespace ORVO::Advertisement::Video
