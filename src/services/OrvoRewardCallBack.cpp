/*
 * Forwards handlers to the static rewarded-video events of VideoAdEvents, in the same way as the
 * interstitial setters: the event holds the handler and the caller gets the id. As the events are
 * static, a handler stays on until it is removed by that id, even if the object that added it has
 * gone. A closure that refers to such an object must therefore be removed in time or check that
 * the object still exists.
 */
#include "services/OrvoRewardCallBack.h"

#include "platform/ads/VideoAdEvents.h"

namespace ORVO::Advertisement::Video {

using platform::ads::VideoAdEvents;

int OrvoRewardCallBack::SetOnRewardedVideoAdOpenedEvent(std::function<void()> handler) {
  return VideoAdEvents::onRewardedVideoAdOpenedEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdClosedEvent(std::function<void()> handler) {
  return VideoAdEvents::onRewardedVideoAdClosedEvent.AddListener(std::move(handler));
}
// The handler's bool is the new state: true when a video has become available, false when there is
// none.
int OrvoRewardCallBack::SetOnRewardedVideoAvailabilityChangedEvent(std::function<void(bool)> handler) {
  return VideoAdEvents::onRewardedVideoAvailabilityChangedEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdStartedEvent(std::function<void()> handler) {
  return VideoAdEvents::onRewardedVideoAdStartedEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdEndedEvent(std::function<void()> handler) {
  return VideoAdEvents::onRewardedVideoAdEndedEvent.AddListener(std::move(handler));
}
// The reward is reported apart from the closing of the advert, so a caller that needs both facts
// must listen to both events and keep the reward until it is used.
int OrvoRewardCallBack::SetOnRewardedVideoAdRewardedEvent(std::function<void(const AdPlacement&)> handler) {
  return VideoAdEvents::onRewardedVideoAdRewardedEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdShowFailedEvent(std::function<void(const AdError&)> handler) {
  return VideoAdEvents::onRewardedVideoAdShowFailedEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdClickedEvent(std::function<void(const AdPlacement&)> handler) {
  return VideoAdEvents::onRewardedVideoAdClickedEvent.AddListener(std::move(handler));
}
// From here the handlers are given an instance id as their first argument, ahead of any placement,
// error or availability.
int OrvoRewardCallBack::SetOnRewardedVideoAdOpenedDemandOnlyEvent(std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onRewardedVideoAdOpenedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdClosedDemandOnlyEvent(std::function<void(const std::string&)> handler) {
  return VideoAdEvents::onRewardedVideoAdClosedDemandOnlyEvent.AddListener(std::move(handler));
}
// This setter's name begins with a small "on" after Set, unlike its neighbours, and callers must
// spell it that way.
int OrvoRewardCallBack::SetonRewardedVideoAvailabilityChangedDemandOnlyEvent(
    std::function<void(const std::string&, bool)> handler) {
  return VideoAdEvents::onRewardedVideoAvailabilityChangedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdRewardedDemandOnlyEvent(
    std::function<void(const std::string&, const AdPlacement&)> handler) {
  return VideoAdEvents::onRewardedVideoAdRewardedDemandOnlyEvent.AddListener(std::move(handler));
}
int OrvoRewardCallBack::SetOnRewardedVideoAdShowFailedDemandOnlyEvent(
    std::function<void(const std::string&, const AdError&)> handler) {
  return VideoAdEvents::onRewardedVideoAdShowFailedDemandOnlyEvent.AddListener(std::move(handler));
}
// Passes the placement as well as the id, so a click can be matched to the reward on offer.
int OrvoRewardCallBack::SetOnRewardedVideoAdClickedDemandOnlyEvent(
    std::function<void(const std::string&, const AdPlacement&)> handler) {
  return VideoAdEvents::onRewardedVideoAdClickedDemandOnlyEvent.AddListener(std::move(handler));
}

}  // namespace ORVO::Advertisement::Video
