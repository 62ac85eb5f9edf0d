#pragma once
// One call per interstitial event: each adds the handler to that event of the video service (the
// handler runs on the frame thread) and returns its id, for removal from the event.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.h"

namespace ORVO::Advertisement::Video {

class OrvoInterstitialCallBack {
 public:
  using AdError = platform::ads::AdError;
  using AdPlacement = platform::ads::AdPlacement;

  static int SetOnInterstitialAdReadyEvent(std::function<void()> handler);
  static int SetOnInterstitialAdLoadFailedEvent(std::function<void(const AdError&)> handler);
  static int SetOnInterstitialAdShowSucceededEvent(std::function<void()> handler);
  static int SetOnInterstitialAdShowFailedEvent(std::function<void(const AdError&)> handler);
  static int SetOnInterstitialAdClickedEvent(std::function<void()> handler);
  static int SetOnInterstitialAdOpenedEvent(std::function<void()> handler);
  static int SetOnInterstitialAdClosedEvent(std::function<void()> handler);
  static int SetOnInterstitialAdReadyDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetOnInterstitialAdLoadFailedDemandOnlyEvent(
      std::function<void(const std::string&, const AdError&)> handler);
  static int SetOnInterstitialAdShowSucceededDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetOnInterstitialAdShowFailedDemandOnlyEvent(
      std::function<void(const std::string&, const AdError&)> handler);
  static int SetOnInterstitialAdClickedDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetOnInterstitialAdOpenedDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetOnInterstitialAdClosedDemandOnlyEvent(std::function<void(const std::string&)> handler);
  static int SetOnInterstitialAdRewardedEvent(std::function<void()> handler);
};

}  // namespace ORVO::Advertisement::Video
