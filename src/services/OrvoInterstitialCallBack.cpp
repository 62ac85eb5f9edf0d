/*
 * Forwards handlers to the static interstitial events of VideoAdEvents, one setter per event.
 * Nothing is stored here: the event keeps the handler, and the caller keeps the returned id.
 * Despite the Set in their names, the setters add to the event, so a second call leaves the first
 * handler in place and yields another id. An id is to be used only with the event whose setter
 * returned it, so callers must remember both, as the demo script does with its removers.
 */
#include "services/OrvoInterstitialCallBack.h"

#include "platform/ads/VideoAdEvents.h"

namespace ORVO::Advertisement::Video {

using platform::ads::VideoAdEvents;

// The handler arrives by value and is moved on, here and in the setters below, which spares a
// second copy of whatever the closure has captured.
int OrvoInterstitialCallBack::SetOnInterstitialAdReadyEvent(std::function<void()> handler) {
  return VideoAdEvents::onInterstitialAdReadyEvent.AddListener(std::move(handler));
}
// A failed load has its own event, separate from a failed show, so a caller waiting for an outcome
// needs handlers on both.
int OrvoInterstitialCallBack::SetOnInterstitialAdLoadFailedEvent(std::function<void(const AdError&)> handler) {
  return VideoAdEvents::onInterstitialAdLoadFailedEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdShowSucceededEvent(std::function<void()> handler) {
  return VideoAdEvents::onInterstitialAdShowSucceededEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdShowFailedEvent(std::function<void(const AdError&)> handler) {
  return VideoAdEvents::onInterstitialAdShowFailedEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdClickedEvent(std::function<void()> handler) {
  return VideoAdEvents::onInterstitialAdClickedEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdOpenedEvent(std::function<void()> handler) {
  return VideoAdEvents::onInterstitialAdOpenedEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdClosedEvent(std::function<void()> handler) {
  return VideoAdEvents::onInterstitialAdClosedEvent.AddListener(std::move(handler));
}
// The DemandOnly setters use separate events whose handlers receive an instance id. A handler
// added to the plain event of the same name is not added to this one.
int OrvoInterstitialCallBack::SetOnInterstitialAdReadyDemandOnlyEvent(std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onInterstitialAdReadyDemandOnlyEvent.AddListener(std::move(handler));
}
// The id comes before the error in the handler's parameters, an order shared by the other
// DemandOnly failure setter.
int OrvoInterstitialCallBack::SetOnInterstitialAdLoadFailedDemandOnlyEvent(
    std::function<void(const std::string&, const AdError&)> handler) {
  return VideoAdEvents::onInterstitialAdLoadFailedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdShowSucceededDemandOnlyEvent(
    std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onInterstitialAdShowSucceededDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdShowFailedDemandOnlyEvent(
    std::function<void(const std::string&, const AdError&)> handler) {
  return VideoAdEvents::onInterstitialAdShowFailedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdClickedDemandOnlyEvent(
    std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onInterstitialAdClickedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdOpenedDemandOnlyEvent(
    std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onInterstitialAdOpenedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoInterstitialCallBack::SetOnInterstitialAdClosedDemandOnlyEvent(
    std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onInterstitialAdClosedDemandOnlyEvent.AddListener(std::move(handler));
}
// The handler takes no arguments, so it learns that a reward was given but not its amount or name.
int OrvoInterstitialCallBack::SetOnInterstitialAdRewardedEvent(std::function<void()> handler) {
  return VideoAdEvents::onInterstitialAdRewardedEvent.AddListener(std::move(handler));
}

}  // namespace ORVO::Advertisement::Video
