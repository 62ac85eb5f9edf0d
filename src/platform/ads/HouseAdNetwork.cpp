/*
 * Serves adverts from inside the program. Load and show requests become timers; Tick, run from the
 * engine's advert frame slot, fires them and reports the outcome as a banner event or a queued
 * video event. The answers in _fill decide whether a load or show succeeds. At most one
 * full-screen advert runs at a time, kept in _show, and the game's time and sound are held from
 * StartShow until EndShow. Requests first call EnsureHooked, which wipes the state if the engine
 * was reset beneath it.
 */
#include "platform/ads/HouseAdNetwork.h"

#include "platform/ads/BannerView.h"
#include "platform/ads/HouseAdScreen.h"
#include "platform/ads/VideoAdEvents.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/settings/AppSettings.h"

namespace platform::ads {
namespace {

using T = VideoAdEventType;

std::unique_ptr<AdNetwork>& Installed() {
  static auto* slot = new std::unique_ptr<AdNetwork>();  // never freed: banners may go at exit
  return *slot;
}

// The mediated event, or its demand-only twin for an instance.
void Queue(T mediated, T demandOnly, const std::string& instanceId, VideoAdEvent e = {}) {
  // An empty instance identifier selects the mediated type. Events with no demand-only twin are
  // queued by passing the same type twice.
  e.type = instanceId.empty() ? mediated : demandOnly;
  e.instanceId = instanceId;
  VideoAdEvents::Queue(std::move(e));
}

VideoAdEvent WithError(int code, const char* description) {
  VideoAdEvent e{};
  e.error = AdError{code, description};
  return e;
}

}  // namespace

// Makes the house network on first use and again after a null was installed. A reference must not
// be kept across InstallAdNetwork, which deletes the old network.
AdNetwork& CurrentAdNetwork() {
  auto& slot = Installed();
  if (!slot) slot = std::make_unique<HouseAdNetwork>();
  return *slot;
}

void InstallAdNetwork(std::unique_ptr<AdNetwork> network) { Installed() = std::move(network); }

// Null when another kind of network is installed; with none installed, the call creates the house
// one.
HouseAdNetwork* HouseAdNetwork::Current() { return dynamic_cast<HouseAdNetwork*>(&CurrentAdNetwork()); }

HouseAdNetwork::HouseAdNetwork() {
  // The setting was checked when it was read; a value that still does not parse means fill.
  HouseAdFill::Parse(AppSettings::Current().houseAds, _fill, nullptr);
}

HouseAdNetwork::~HouseAdNetwork() {
  // Without this, replacing the network during a full-screen advert would leave time and sound
  // held, with no advert left to close.
  HoldGame(false);
  if (_hooked) Engine::Get().SetFrameSlot(FrameSlot::Adverts, nullptr);
}

void HouseAdNetwork::EnsureHooked() {
  Engine& e = Engine::Get();
  if (_hooked && e.HasFrameSlot(FrameSlot::Adverts)) return;
  // A reset engine has destroyed our objects and emptied our slot: start again from nothing,
  // keeping only how we answer.
  if (_hooked) Reset();
  // Looks up the installed network on each run instead of capturing this, so a replaced network is
  // not ticked. It reads the slot directly because CurrentAdNetwork would create a network as a
  // side effect.
  e.SetFrameSlot(FrameSlot::Adverts, [] {
    if (HouseAdNetwork* network = dynamic_cast<HouseAdNetwork*>(Installed().get()))
      network->Tick(Time::unscaledDeltaTime());
  });
  _hooked = true;
}

void HouseAdNetwork::Reset() {
  HoldGame(false);
  // Tick may already have moved some timers out of _timers, where the clear below cannot reach
  // them. The new generation makes their callbacks do nothing.
  ++_generation;
  _bannerAppId.clear();
  _appKey.clear();
  _userId.clear();
  _clientSide = _consent = _appPausedBySdk = false;
  // Banner views made earlier keep their numbers but lose their slots, so later loads on them
  // return without an event.
  _banners.clear();
  _rewarded.clear();
  _interstitials.clear();
  _show.reset();
  _timers.clear();
  _screen.reset();
  _lastRequest.reset();
  _interstitialsShown = _rewardedShown = 0;
  _creativeTurn = 0;
  VideoAdEvents::ClearQueued();
}

// Runs fn from the first Tick at which the delay has run out; a delay of 0 means the next Tick
// that collects timers, not at once. The callback is tied to the current generation, so a Reset
// cancels it.
void HouseAdNetwork::After(float seconds, std::function<void()> fn) {
  const long long gen = _generation;
  _timers.push_back({seconds, [this, gen, fn = std::move(fn)] {
                       if (gen == _generation) fn();
                     }});
}

void HouseAdNetwork::Tick(float unscaledSeconds) {
  // Timers added while these run wait for the next frame.
  std::vector<Timer> due, later;
  for (Timer& t : _timers) {
    t.left -= unscaledSeconds;
    (t.left <= 0 ? due : later).push_back(std::move(t));
  }
  // The list is replaced before any callback runs, because callbacks may call After or Reset and
  // change it. Due timers fire in the order they were requested, not in the order they ran out.
  _timers = std::move(later);
  for (Timer& t : due) t.fn();

  if (_show) {
    // A phone stops the video while the app is away; so does this one.
    if (!Engine::Get().appPaused() && !_appPausedBySdk) _show->elapsed += unscaledSeconds;
    if (_show->kind == Showing::Rewarded && !_show->earned && _show->elapsed >= REWARDED_LENGTH) {
      // Set before the events are queued, so a video pays once however long it stays open
      // afterwards.
      _show->earned = true;
      VideoAdEvent paid{};
      paid.placement = _show->placement;
      Queue(T::RewardedVideoAdEnded, T::RewardedVideoAdEnded, "", {});
      Queue(T::RewardedVideoAdRewarded, T::RewardedVideoAdRewardedDemandOnly, _show->instanceId, paid);
    }
  }
  if (_screen) {
    if (_show) {
      // A rewarded video can be closed from the start, an interstitial only after the delay. Close
      // applies the same rule, so the two must change together.
      const bool closable = _show->kind == Showing::Rewarded || _show->elapsed >= INTERSTITIAL_CLOSE_DELAY;
      _screen->UpdateFullScreen(_show->elapsed, closable, _show->earned);
    }
    _screen->UpdateLayout();
  }
  // The game placed no event dispatcher: a network's SDK brings its own.
  if (VideoAdEvents::queuedCount() > 0 && !VideoAdEvents::dispatcher()) {
    GameObject* o = GameObject::Create("VideoAdEvents");
    o->AddComponent<VideoAdEvents>();
    DontDestroyOnLoad(o);
  }
}

void HouseAdNetwork::HoldGame(bool hold) {
  // Acts only on a change, so Reset or the destructor of a network that holds nothing leaves Time
  // and Audio as they are.
  if (_holding == hold) return;
  _holding = hold;
  Time::SetHeld(hold);
  Audio::SetHeld(hold);
}

// --- Banners -------------------------------------------------------------------------------

void HouseAdNetwork::InitializeBanners(const std::string& appId) {
  EnsureHooked();
  // An empty identifier does not clear one given earlier.
  if (appId.empty()) {
    Log::Warning("adverts: the banner service got no application identifier; banners stay off");
    return;
  }
  _bannerAppId = appId;
}

void HouseAdNetwork::CreateBanner(int banner, const std::string& unitId, AdSize size, AdPosition position, bool atPoint,
                                  float x, float y) {
  // Only records the slot; nothing is drawn until a load succeeds.
  EnsureHooked();
  BannerSlot& b = _banners[banner];
  b.unitId = unitId;
  b.size = size;
  b.position = position;
  b.atPoint = atPoint;
  b.x = x;
  b.y = y;
}

void HouseAdNetwork::LoadBanner(int banner, const AdRequest& request) {
  EnsureHooked();
  auto it = _banners.find(banner);
  if (it == _banners.end()) return;
  _lastRequest = request;
  // A reload takes the current banner off the screen at once, and it stays off if the new load
  // fails.
  it->second.loaded = false;
  RefreshBannerView(banner);
  // The outcome is decided when the timer fires, so an initialisation or a new fill made while
  // waiting still counts. Each call starts its own timer and gets its own answer.
  After(LOAD_SECONDS, [this, banner] {
    auto b = _banners.find(banner);
    if (b == _banners.end()) return;  // destroyed meanwhile
    AdError error;
    if (_bannerAppId.empty()) {
      error = {AdErrorCode::INVALID_REQUEST, "the banner service is not initialised"};
    } else if (b->second.unitId.empty()) {
      error = {AdErrorCode::INVALID_REQUEST, "the request names no advert unit"};
    } else if (_fill.banner == HouseAdAnswer::NoFill) {
      error = {AdErrorCode::NO_FILL, "no banner to show"};
    } else if (_fill.banner == HouseAdAnswer::LoadFail) {
      error = {AdErrorCode::NETWORK, "the banner could not be loaded"};
    }
    // The description marks a failure, since the code cannot: its default, 0, is also INTERNAL.
    // Each failing branch above must therefore set a text.
    if (!error.description.empty()) {
      BannerView::Raise(banner, BannerView::Event::FailedToLoad, error);
      return;
    }
    b->second.loaded = true;
    b->second.creative = _creativeTurn++;
    RefreshBannerView(banner);
    // Raised last, with the slot and screen already up to date, because a handler may destroy this
    // banner and leave b invalid.
    BannerView::Raise(banner, BannerView::Event::Loaded);
  });
}

void HouseAdNetwork::SetBannerVisible(int banner, bool visible) {
  EnsureHooked();
  auto it = _banners.find(banner);
  if (it == _banners.end()) return;
  it->second.visible = visible;
  RefreshBannerView(banner);
}

void HouseAdNetwork::DestroyBanner(int banner) {
  EnsureHooked();
  _banners.erase(banner);
  if (_screen) _screen->RemoveBanner(banner);
}

// Brings the screen in line with the slot: a banner is drawn only while it is both loaded and
// visible. If it is hidden during a load, the load still succeeds and is reported, but the picture
// waits for Show.
void HouseAdNetwork::RefreshBannerView(int banner) {
  auto it = _banners.find(banner);
  if (it == _banners.end()) return;
  const BannerSlot& b = it->second;
  if (!b.loaded || !b.visible) {
    if (_screen) _screen->RemoveBanner(banner);
    return;
  }
  if (!_screen) _screen = std::make_unique<HouseAdScreen>(*this);
  _screen->PutBanner(banner, {b.size, b.position, b.atPoint, b.x, b.y, b.creative});
}

int HouseAdNetwork::bannersShown() const { return _screen ? _screen->bannerCount() : 0; }

// --- Rewarded video and interstitial ------------------------------------------------------

void HouseAdNetwork::InitVideo(const std::string& appKey, const std::vector<std::string>& /*adUnits*/) {
  EnsureHooked();
  if (appKey.empty()) {
    Log::Warning("adverts: the video service got no application key; videos and interstitials stay off");
    return;
  }
  const bool first = _appKey.empty();
  _appKey = appKey;
  // Only the first key starts a fetch; a later one just replaces the stored key.
  if (first) FetchRewarded("", LOAD_SECONDS);
}

void HouseAdNetwork::FetchRewarded(const std::string& instanceId, float delay) {
  RewardedSlot& slot = _rewarded[instanceId];
  // Keeps one timer per instance, whichever of the callers asks again.
  if (slot.fetching) return;
  slot.fetching = true;
  After(delay, [this, instanceId] {
    RewardedSlot& s = _rewarded[instanceId];
    s.fetching = false;
    if (_appKey.empty()) return;
    // ShowFail counts as filled here, because that failure belongs to the show step: the video is
    // announced as available and ShowRewardedVideo then refuses it.
    const bool fill = _fill.rewarded == HouseAdAnswer::Fill || _fill.rewarded == HouseAdAnswer::ShowFail;
    SetAvailable(instanceId, fill);
    // Keeps trying until a fill comes; repeated misses stay silent because SetAvailable reports
    // only changes.
    if (!fill) FetchRewarded(instanceId, REWARDED_RETRY_SECONDS);
  });
}

// Stores the state and queues an event when it is news. For a fresh slot, a first miss queues
// false, a second miss queues nothing, and a later fill queues true.
void HouseAdNetwork::SetAvailable(const std::string& instanceId, bool available) {
  RewardedSlot& s = _rewarded[instanceId];
  // A network says "none" once after its first failed fetch too, so a caller knows where it stands.
  if (s.reported && s.available == available) return;
  s.available = available;
  s.reported = true;
  VideoAdEvent e{};
  e.available = available;
  Queue(T::RewardedVideoAvailabilityChanged, T::RewardedVideoAvailabilityChangedDemandOnly, instanceId, e);
}

bool HouseAdNetwork::IsRewardedVideoAvailable(const std::string& instanceId) {
  EnsureHooked();
  if (_appKey.empty()) return false;
  auto it = _rewarded.find(instanceId);
  if (it == _rewarded.end()) {
    FetchRewarded(instanceId, LOAD_SECONDS);  // a demand-only instance is fetched when first asked for
    return false;
  }
  return it->second.available;
}

AdPlacement HouseAdNetwork::GetPlacementInfo(const std::string& placementName) {
  return AdPlacement{placementName.empty() ? DEFAULT_PLACEMENT : placementName, "Reward", 1};
}

void HouseAdNetwork::ShowRewardedVideo(const std::string& placementName, const std::string& instanceId) {
  EnsureHooked();
  auto fail = [&](int code, const char* why) { FailShow(Showing::Rewarded, instanceId, code, why); };
  // CanShow has already queued the failure when it returns false, so failing again here would
  // report it twice.
  if (!CanShow(Showing::Rewarded, instanceId)) return;
  auto it = _rewarded.find(instanceId);
  if (it == _rewarded.end() || !it->second.available) return fail(AdErrorCode::NO_ADS_TO_SHOW, "no video to show");
  if (_fill.rewarded == HouseAdAnswer::ShowFail) return fail(AdErrorCode::SHOW_FAILED, "the video could not be shown");
  // The video is used up before it opens, so the event saying none is available precedes the
  // opened event. The next fetch waits for EndShow.
  SetAvailable(instanceId, false);
  StartShow(Showing::Rewarded, instanceId, GetPlacementInfo(placementName));
}

void HouseAdNetwork::LoadInterstitial(const std::string& instanceId) {
  EnsureHooked();
  InterstitialState& st = _interstitials[instanceId];
  if (st == InterstitialState::Loading) return;  // the answer to the first request is coming
  const bool already = st == InterstitialState::Ready;
  st = InterstitialState::Loading;
  // A repeat load of a ready interstitial skips the wait but is still answered from a timer, and
  // against the current fill, so it can turn from ready to failed. Until then IsInterstitialReady
  // returns false.
  After(already ? 0.0f : LOAD_SECONDS, [this, instanceId] {
    InterstitialState& s = _interstitials[instanceId];
    if (s != InterstitialState::Loading) return;
    VideoAdEvent failed{};
    if (_appKey.empty()) {
      failed = WithError(AdErrorCode::NOT_INITIALISED, "the video service is not initialised");
    } else if (_fill.interstitial == HouseAdAnswer::NoFill) {
      failed = WithError(AdErrorCode::NO_ADS_TO_SHOW, "no interstitial to show");
    } else if (_fill.interstitial == HouseAdAnswer::LoadFail) {
      failed = WithError(AdErrorCode::LOAD_FAILED, "the interstitial could not be loaded");
    } else {
      s = InterstitialState::Ready;
      Queue(T::InterstitialAdReady, T::InterstitialAdReadyDemandOnly, instanceId);
      return;
    }
    s = InterstitialState::Failed;
    Queue(T::InterstitialAdLoadFailed, T::InterstitialAdLoadFailedDemandOnly, instanceId, failed);
  });
}

bool HouseAdNetwork::IsInterstitialReady(const std::string& instanceId) {
  EnsureHooked();
  auto it = _interstitials.find(instanceId);
  return it != _interstitials.end() && it->second == InterstitialState::Ready;
}

void HouseAdNetwork::ShowInterstitial(const std::string& /*placementName*/, const std::string& instanceId) {
  EnsureHooked();
  auto fail = [&](int code, const char* why) { FailShow(Showing::Interstitial, instanceId, code, why); };
  if (!CanShow(Showing::Interstitial, instanceId)) return;
  InterstitialState& st = _interstitials[instanceId];
  if (st != InterstitialState::Ready) return fail(AdErrorCode::NO_ADS_TO_SHOW, "no interstitial is loaded");
  st = InterstitialState::Empty;  // an interstitial shows once
  // Tested after the slot is emptied, so a failed show costs the interstitial and a new load is
  // needed. A rewarded video refused for the same reason stays available.
  if (_fill.interstitial == HouseAdAnswer::ShowFail)
    return fail(AdErrorCode::SHOW_FAILED, "the interstitial could not be shown");
  StartShow(Showing::Interstitial, instanceId, {});
}

// The text is held as a bare pointer until the timer fires, so callers must pass a string literal
// or something that lasts as long.
void HouseAdNetwork::FailShow(Showing kind, const std::string& instanceId, int code, const char* why) {
  // The failure is an answer of the service, so it comes on a later frame like any other.
  After(0, [kind, instanceId, code, why] {
    if (kind == Showing::Interstitial)
      Queue(T::InterstitialAdShowFailed, T::InterstitialAdShowFailedDemandOnly, instanceId, WithError(code, why));
    else
      Queue(T::RewardedVideoAdShowFailed, T::RewardedVideoAdShowFailedDemandOnly, instanceId, WithError(code, why));
  });
}

// Checks what both kinds of show need: a key, and no other advert running. On false it has queued
// the failure itself.
bool HouseAdNetwork::CanShow(Showing kind, const std::string& instanceId) {
  if (_appKey.empty()) {
    FailShow(kind, instanceId, AdErrorCode::NOT_INITIALISED, "the video service is not initialised");
    return false;
  }
  if (_show) {
    FailShow(kind, instanceId, AdErrorCode::SHOW_FAILED, "another advert is on the screen");
    return false;
  }
  return true;
}

void HouseAdNetwork::StartShow(Showing kind, const std::string& instanceId, const AdPlacement& placement) {
  _show = std::make_unique<ShowState>();
  _show->kind = kind;
  _show->instanceId = instanceId;
  _show->placement = placement;
  // Banners and full-screen adverts draw on the same counter, so each successful load or show
  // moves the picture number on by one.
  _show->creative = _creativeTurn++;
  ++(kind == Showing::Interstitial ? _interstitialsShown : _rewardedShown);
  if (!_screen) _screen = std::make_unique<HouseAdScreen>(*this);
  if (kind == Showing::Interstitial) {
    _screen->OpenInterstitial(_show->creative);
    Queue(T::InterstitialAdOpened, T::InterstitialAdOpenedDemandOnly, instanceId);
    Queue(T::InterstitialAdShowSucceeded, T::InterstitialAdShowSucceededDemandOnly, instanceId);
  } else {
    _screen->OpenRewarded(_show->creative);
    Queue(T::RewardedVideoAdOpened, T::RewardedVideoAdOpenedDemandOnly, instanceId);
    // The started event, like the ended one in Tick, has no demand-only type, so it goes out
    // without the instance identifier.
    Queue(T::RewardedVideoAdStarted, T::RewardedVideoAdStarted, "");
  }
  HoldGame(true);
}

// Null unless an advert is running and its button is active in the scene, so a button that exists
// but is hidden is not returned.
GameObject* HouseAdNetwork::closeButton() const {
  if (!_show || !_screen) return nullptr;
  GameObject* b = _screen->closeButton();
  return b && b->activeInHierarchy() ? b : nullptr;
}

// Closing an interstitial too early is ignored without an event. A rewarded video closed before
// REWARDED_LENGTH ends with a closed event and no reward.
void HouseAdNetwork::Close() {
  EnsureHooked();
  if (!_show) return;
  if (_show->kind == Showing::Interstitial && _show->elapsed < INTERSTITIAL_CLOSE_DELAY) return;
  EndShow();
}

void HouseAdNetwork::EndShow() {
  // Copied out first, because the reset below frees the state they live in.
  const Showing kind = _show->kind;
  const std::string instanceId = _show->instanceId;
  _show.reset();
  if (_screen) _screen->CloseFullScreen();
  // The game is released before the closed event is queued, so its handlers run with the hold
  // already lifted.
  HoldGame(false);
  if (kind == Showing::Interstitial) {
    Queue(T::InterstitialAdClosed, T::InterstitialAdClosedDemandOnly, instanceId);
  } else {
    Queue(T::RewardedVideoAdClosed, T::RewardedVideoAdClosedDemandOnly, instanceId);
    FetchRewarded(instanceId, LOAD_SECONDS);  // the next video
  }
}

void HouseAdNetwork::Click() {
  EnsureHooked();
  if (!_show) return;
  if (_show->kind == Showing::Interstitial) {
    Queue(T::InterstitialAdClicked, T::InterstitialAdClickedDemandOnly, _show->instanceId);
  } else {
    VideoAdEvent e{};
    e.placement = _show->placement;
    Queue(T::RewardedVideoAdClicked, T::RewardedVideoAdClickedDemandOnly, _show->instanceId, e);
  }
}

void HouseAdNetwork::BannerClicked(int banner) {
  // A house banner leads nowhere outside the game: it opens and closes again at once.
  BannerView::Raise(banner, BannerView::Event::Opening);
  After(0, [banner] { BannerView::Raise(banner, BannerView::Event::Closed); });
}

// Switches the answers while running. Loads still waiting read _fill when their timers fire, so
// only settled rewarded slots are fetched again. An interstitial already ready stays ready, though
// ShowInterstitial still checks the new answer for ShowFail.
void HouseAdNetwork::SetFill(const HouseAdFill& fill) {
  EnsureHooked();
  _fill = fill;
  if (_appKey.empty()) return;
  // The calls in this loop look up identifiers already in the map, so they add no entries while it
  // is being walked.
  for (auto& [id, slot] : _rewarded) {
    const bool showingThis = _show && _show->kind == Showing::Rewarded && _show->instanceId == id;
    // The video on the screen gets its next fetch from EndShow, and a slot being fetched will meet
    // the new answer by itself.
    if (showingThis || slot.fetching) continue;
    if (slot.available) SetAvailable(id, false);
    FetchRewarded(id, LOAD_SECONDS);
  }
}

}  // namespace platform::ads
