/*
 * Holds ad events in a process-wide queue and hands them to registered handlers from a component's
 * frame tick. Queue only appends; when the first live component in creation order ticks, it calls
 * Dispatch, and Deliver turns each event's type into one Invoke on the matching static event. The
 * queue, the component list and the events are all static, so waiting events and handlers outlast
 * any one component. Nothing here takes a lock, so queueing, ticking and clearing have to happen
 * on one thread.
 */
#include "platform/ads/VideoAdEvents.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform::ads {
namespace {

std::vector<VideoAdEvent>& Pending() {
  static auto* pending = new std::vector<VideoAdEvent>();  // never freed: events may be queued at exit
  return *pending;
}

// Created dispatchers in creation order (a list, not a search: the race has thousands of objects).
std::vector<VideoAdEvents*>& Dispatchers() {
  // Holds plain pointers and owns nothing: OnCreate adds an entry and OnDestroyed must take it
  // out, or dispatcher() would call into a dead component. The list is never freed, so a component
  // destroyed during exit can still remove itself.
  static auto* list = new std::vector<VideoAdEvents*>();
  return *list;
}

// Each case passes on only the fields its event takes and ignores the others. Placement, error and
// id go out as references into the batch held by Dispatch, so a handler that wants them later must
// copy them. There is no default case: a new type needs a case here, or its events are dropped
// silently, and its event needs a reset in Clear.
void Deliver(const VideoAdEvent& e) {
  using T = VideoAdEventType;
  using E = VideoAdEvents;
  const std::string& id = e.instanceId;
  switch (e.type) {
    case T::RewardedVideoAdOpened: E::onRewardedVideoAdOpenedEvent.Invoke(); break;
    case T::RewardedVideoAdClosed: E::onRewardedVideoAdClosedEvent.Invoke(); break;
    case T::RewardedVideoAvailabilityChanged: E::onRewardedVideoAvailabilityChangedEvent.Invoke(e.available); break;
    case T::RewardedVideoAdStarted: E::onRewardedVideoAdStartedEvent.Invoke(); break;
    case T::RewardedVideoAdEnded: E::onRewardedVideoAdEndedEvent.Invoke(); break;
    case T::RewardedVideoAdRewarded: E::onRewardedVideoAdRewardedEvent.Invoke(e.placement); break;
    case T::RewardedVideoAdShowFailed: E::onRewardedVideoAdShowFailedEvent.Invoke(e.error); break;
    case T::RewardedVideoAdClicked: E::onRewardedVideoAdClickedEvent.Invoke(e.placement); break;
    case T::RewardedVideoAdOpenedDemandOnly: E::onRewardedVideoAdOpenedDemandOnlyEvent.Invoke(id); break;
    case T::RewardedVideoAdClosedDemandOnly: E::onRewardedVideoAdClosedDemandOnlyEvent.Invoke(id); break;
    case T::RewardedVideoAvailabilityChangedDemandOnly:
      E::onRewardedVideoAvailabilityChangedDemandOnlyEvent.Invoke(id, e.available);
      break;
    case T::RewardedVideoAdRewardedDemandOnly:
      E::onRewardedVideoAdRewardedDemandOnlyEvent.Invoke(id, e.placement);
      break;
    case T::RewardedVideoAdShowFailedDemandOnly:
      E::onRewardedVideoAdShowFailedDemandOnlyEvent.Invoke(id, e.error);
      break;
    case T::RewardedVideoAdClickedDemandOnly: E::onRewardedVideoAdClickedDemandOnlyEvent.Invoke(id, e.placement); break;
    case T::InterstitialAdReady: E::onInterstitialAdReadyEvent.Invoke(); break;
    case T::InterstitialAdLoadFailed: E::onInterstitialAdLoadFailedEvent.Invoke(e.error); break;
    case T::InterstitialAdShowSucceeded: E::onInterstitialAdShowSucceededEvent.Invoke(); break;
    case T::InterstitialAdShowFailed: E::onInterstitialAdShowFailedEvent.Invoke(e.error); break;
    case T::InterstitialAdClicked: E::onInterstitialAdClickedEvent.Invoke(); break;
    case T::InterstitialAdOpened: E::onInterstitialAdOpenedEvent.Invoke(); break;
    case T::InterstitialAdClosed: E::onInterstitialAdClosedEvent.Invoke(); break;
    case T::InterstitialAdReadyDemandOnly: E::onInterstitialAdReadyDemandOnlyEvent.Invoke(id); break;
    case T::InterstitialAdLoadFailedDemandOnly: E::onInterstitialAdLoadFailedDemandOnlyEvent.Invoke(id, e.error); break;
    case T::InterstitialAdShowSucceededDemandOnly: E::onInterstitialAdShowSucceededDemandOnlyEvent.Invoke(id); break;
    case T::InterstitialAdShowFailedDemandOnly: E::onInterstitialAdShowFailedDemandOnlyEvent.Invoke(id, e.error); break;
    case T::InterstitialAdClickedDemandOnly: E::onInterstitialAdClickedDemandOnlyEvent.Invoke(id); break;
    case T::InterstitialAdOpenedDemandOnly: E::onInterstitialAdOpenedDemandOnlyEvent.Invoke(id); break;
    case T::InterstitialAdClosedDemandOnly: E::onInterstitialAdClosedDemandOnlyEvent.Invoke(id); break;
    case T::InterstitialAdRewarded: E::onInterstitialAdRewardedEvent.Invoke(); break;
  }
}

}  // namespace

void VideoAdEvents::Queue(VideoAdEvent event) { Pending().push_back(std::move(event)); }

size_t VideoAdEvents::queuedCount() { return Pending().size(); }

// Searched afresh on each call, so disabling a component hands delivery to the next one in the
// list, and enabling it again gives it back its earlier place.
VideoAdEvents* VideoAdEvents::dispatcher() {
  for (VideoAdEvents* d : Dispatchers())
    if (d->IsAlive() && d->isActiveAndEnabled()) return d;
  return nullptr;
}

void VideoAdEvents::OnCreate() { Dispatchers().push_back(this); }

// Erase-remove keeps the creation order of the others, which decides who delivers next, and
// changes nothing if this component is not listed.
void VideoAdEvents::OnDestroyed() {
  auto& list = Dispatchers();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void VideoAdEvents::Dispatch() {
  // Handlers may queue more (a closed video reloading); those wait for the next tick.
  std::vector<VideoAdEvent> now;
  // The swap empties the shared queue before the first handler runs, so a handler's Queue call
  // cannot reallocate the vector being looped over. With three events waiting and the first
  // handler queueing one more, three are delivered and one stays. For the same reason, ClearQueued
  // called from a handler does not stop the rest of this batch.
  now.swap(Pending());
  for (const VideoAdEvent& e : now) Deliver(e);
}

void VideoAdEvents::OnTick() {
  // Only the first dispatcher delivers, so a second one in a scene does not split the stream.
  if (dispatcher() == this) Dispatch();
}

void VideoAdEvents::ClearQueued() { Pending().clear(); }

void VideoAdEvents::Clear() {
  Pending().clear();
  // A braced list needs a single pointer type, so events without arguments share this loop, those
  // taking just an id share the one below, and the rest are reset singly.
  for (auto* e : {&onRewardedVideoAdOpenedEvent, &onRewardedVideoAdClosedEvent, &onRewardedVideoAdStartedEvent,
                  &onRewardedVideoAdEndedEvent, &onInterstitialAdReadyEvent, &onInterstitialAdShowSucceededEvent,
                  &onInterstitialAdClickedEvent, &onInterstitialAdOpenedEvent, &onInterstitialAdClosedEvent,
                  &onInterstitialAdRewardedEvent})
    e->RemoveAllListeners();
  onRewardedVideoAvailabilityChangedEvent.RemoveAllListeners();
  onRewardedVideoAdRewardedEvent.RemoveAllListeners();
  onRewardedVideoAdClickedEvent.RemoveAllListeners();
  onRewardedVideoAdShowFailedEvent.RemoveAllListeners();
  onInterstitialAdLoadFailedEvent.RemoveAllListeners();
  onInterstitialAdShowFailedEvent.RemoveAllListeners();
  for (auto* e : {&onRewardedVideoAdOpenedDemandOnlyEvent, &onRewardedVideoAdClosedDemandOnlyEvent,
                  &onInterstitialAdReadyDemandOnlyEvent, &onInterstitialAdShowSucceededDemandOnlyEvent,
                  &onInterstitialAdClickedDemandOnlyEvent, &onInterstitialAdOpenedDemandOnlyEvent,
                  &onInterstitialAdClosedDemandOnlyEvent})
    e->RemoveAllListeners();
  onRewardedVideoAvailabilityChangedDemandOnlyEvent.RemoveAllListeners();
  onRewardedVideoAdRewardedDemandOnlyEvent.RemoveAllListeners();
  onRewardedVideoAdClickedDemandOnlyEvent.RemoveAllListeners();
  onRewardedVideoAdShowFailedDemandOnlyEvent.RemoveAllListeners();
  onInterstitialAdLoadFailedDemandOnlyEvent.RemoveAllListeners();
  onInterstitialAdShowFailedDemandOnlyEvent.RemoveAllListeners();
}

}  // namespace platform::ads
