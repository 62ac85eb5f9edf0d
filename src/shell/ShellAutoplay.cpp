/*
 * Plays the app from outside: it queues pointer, key and text input and runs engine frames so that
 * the UI reacts to it. Waiting goes through RunUntil, which on each pass looks for the error
 * layer, then closes adverts, then asks the caller's condition. Taps and swipes first get their
 * target from WaitTappable, then run a few frames of their own. RunToGame strings these together
 * from the splash to the game scene. All frames go through Frame, so _frames is the common clock,
 * and _error holds the reason for a stop.
 */
#include "shell/ShellAutoplay.h"

#include <chrono>
#include <thread>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "platform/web/WebViewWidget.h"
#include "shell/BaseScene.h"
#include "shell/ErrorMessageLayer.h"
#include "shell/SplashScene.h"
#include "shell/Transition.h"
#include "shell/WebViewLayer.h"

namespace ShellAutoplayGroup {

using namespace platform;
using CommonSceneGroup::BaseScene;
using CommonSceneGroup::ErrorMessageLayer;
using CommonSceneGroup::Transition;

// Engine time moves by the fixed _frameTime however long the frame really takes: at the default,
// 60 calls make one second of play.
void ShellAutoplay::Frame() {
  Engine::Get().Frame(_frameTime);
  ++_frames;
}

bool ShellAutoplay::ErrorLayerShowing() {
  // IsExist comes first because Instance would search for a missing layer and log an error.
  return ErrorMessageLayer::IsExist() && ErrorMessageLayer::Instance()->isShowing();
}

std::string ShellAutoplay::ErrorLayerText() {
  return ErrorLayerShowing() ? ErrorMessageLayer::Instance()->shownText() : std::string();
}

// The condition is checked before the first frame and again after the last one, so maxFrames = 0
// still gives it one chance without running a frame. A negative maxFrames, as RunToGame can pass
// once its budget is spent, fails without a check. Frames spent closing an advert count in _frames
// but not in i.
bool ShellAutoplay::RunUntil(const std::function<bool()>& done, long long maxFrames) {
  for (long long i = 0; i <= maxFrames; ++i) {
    // Checked before the condition, so a run stops on an error even if `done` would hold in the
    // same frame.
    if (ErrorLayerShowing()) {
      _error = ErrorLayerText();
      return false;
    }
    WatchAdverts();
    if (done()) return true;
    if (i < maxFrames) Frame();
  }
  return false;
}

namespace {

// The object can take a tap now: shown, and (for a button) interactable; nothing covers it.
bool Tappable(GameObject* obj) {
  if (!obj || !obj->activeInHierarchy()) return false;
  if (Button* b = obj->GetComponent<Button>(); b && !b->interactable()) return false;
  RectTransform* rt = obj->GetComponent<RectTransform>();
  if (!rt) return false;
  // The hit must be obj itself: another object on top at the centre, even a child of obj, makes it
  // untappable.
  return EventSystem::RaycastTopmost(rt->screenRect().center()) == obj;
}

}  // namespace

// Turns the network's running counts into totals for this run by adding only the difference since
// the last look. With 2 counted and 3 now shown, one more is seen; if the network then restarts
// and shows 1, the counted value drops to 0 first and again one is added.
void ShellAutoplay::WatchAdverts() {
  using platform::ads::HouseAdNetwork;
  HouseAdNetwork* house = HouseAdNetwork::Current();
  if (!house || _closingAdvert) return;
  // A reset network starts counting again.
  if (house->interstitialsShown() < _interstitialsCounted) _interstitialsCounted = 0;
  if (house->rewardedShown() < _rewardedCounted) _rewardedCounted = 0;
  _interstitialsSeen += house->interstitialsShown() - _interstitialsCounted;
  _rewardedSeen += house->rewardedShown() - _rewardedCounted;
  _interstitialsCounted = house->interstitialsShown();
  _rewardedCounted = house->rewardedShown();
  const bool close = house->showing() == HouseAdNetwork::Showing::Interstitial ||
                     (house->showing() == HouseAdNetwork::Showing::Rewarded && house->rewardEarned());
  GameObject* button = house->closeButton();
  // A close button that is not tappable yet is no failure: the next pass of RunUntil tries again.
  if (!close || !Tappable(button)) return;
  _closingAdvert = true;  // the tap runs frames, which would look again
  Vec2 at = button->GetComponent<RectTransform>()->screenRect().center();
  Input::QueuePointer(InputEvent::Type::PointerDown, at);
  Frame();
  Input::QueuePointer(InputEvent::Type::PointerUp, at);
  Frame();
  _closingAdvert = false;
}

// The pointer comes from the check that ended the wait, with no frame run since, so callers can
// read its rectangle at once. After another frame the object may be gone.
GameObject* ShellAutoplay::WaitTappable(const std::string& objectName, long long maxFrames) {
  GameObject* target = nullptr;
  bool ok = RunUntil(
      [&] {
        // Several layers have a "ButtonOK": the one that can be tapped now is meant.
        target = nullptr;
        // Searched afresh on every pass, since objects come and go between frames. The loop has no
        // break, so the last tappable match in the list wins.
        for (RectTransform* rt : Engine::Get().FindAllOfType<RectTransform>())
          if (rt->gameObject().name() == objectName && Tappable(&rt->gameObject())) target = &rt->gameObject();
        return target != nullptr;
      },
      maxFrames);
  if (!ok) {
    // If the error layer ended the wait, RunUntil has already stored its text, which says more
    // than this message.
    if (_error.empty()) _error = "\"" + objectName + "\" never became tappable";
    return nullptr;
  }
  return target;
}

bool ShellAutoplay::Swipe(const std::string& objectName, float dxPixels, long long maxFrames) {
  GameObject* target = WaitTappable(objectName, maxFrames);
  if (!target) return false;
  const Vec2 from = target->GetComponent<RectTransform>()->screenRect().center();
  constexpr int MOVES = 10;
  Input::QueuePointer(InputEvent::Type::PointerDown, from);
  Frame();
  for (int i = 1; i <= MOVES; ++i) {
    // Each offset is measured from the start, not added to the one before, so the last move lands
    // on the full distance. With dxPixels = -300 the moves go to -30, -60 and so on to -300, one
    // per frame, and the release happens at that same point.
    Input::QueuePointer(InputEvent::Type::PointerMove, from + Vec2(dxPixels * static_cast<float>(i) / MOVES, 0.0f));
    Frame();
  }
  Input::QueuePointer(InputEvent::Type::PointerUp, from + Vec2(dxPixels, 0.0f));
  Frame();
  // No RunUntil follows in this call, so an error raised by the swipe itself has to be looked for
  // here.
  if (ErrorLayerShowing()) {
    _error = ErrorLayerText();
    return false;
  }
  return true;
}

bool ShellAutoplay::Tap(const std::string& objectName, long long maxFrames) {
  GameObject* target = WaitTappable(objectName, maxFrames);
  if (!target) return false;
  // The point is taken once and used for both events, because the press runs a frame that may move
  // or destroy the target.
  Vec2 at = target->GetComponent<RectTransform>()->screenRect().center();
  Input::QueuePointer(InputEvent::Type::PointerDown, at);
  Frame();
  Input::QueuePointer(InputEvent::Type::PointerUp, at);
  Frame();
  if (ErrorLayerShowing()) {
    _error = ErrorLayerText();
    return false;
  }
  return true;
}

void ShellAutoplay::TypeText(const std::string& utf8) {
  Input::QueueText(utf8);
  Frame();
}

void ShellAutoplay::PressKey(KeyCode key) {
  Input::QueueKey(key, true);
  Frame();
  Input::QueueKey(key, false);
  Frame();
}

// Works only if the tap opens the WebViewLayer in the frames that Tap runs, since the layer is
// looked up straight afterwards.
bool ShellAutoplay::ReadPage(const std::string& buttonName, const Say& say) {
  using CommonSceneGroup::WebViewLayer;
  if (!Tap(buttonName)) return false;
  WebViewLayer* layer = WebViewLayer::IsExist() ? WebViewLayer::Instance() : nullptr;
  if (!layer || !layer->webView()) {
    _error = "\"" + buttonName + "\" opened no page";
    return false;
  }
  Button* ok = layer->gameObject().GetComponentInChildren<Button>();
  bool settled = false;
  // The layer enables OK after a load and after an error alike, so this loop only finds out that
  // loading has ended. The sleep gives the loading thread real time, which frames run back to back
  // would not.
  for (int i = 0; i < 10000 && !settled; ++i) {
    settled = ok && ok->interactable();
    if (!settled) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Read again because frames have run since the first look. Visibility tells the two endings
  // apart: OnLoaded shows the view, OnError does not.
  platform::WebViewWidget* view = layer->webView();
  if (!settled || !view || !view->GetVisibility()) {
    _error = "the page of \"" + buttonName + "\" did not load";
    return false;
  }
  std::string text = view->PlainText();
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  say("page of " + buttonName + " read (" + std::to_string(lines) + " lines)");
  // Waits for the layer to hide, so that the next page is opened from a hidden layer and the
  // buttons under it are free again.
  return Tap("ButtonOK") && RunUntil([layer] { return !layer->gameObject().activeSelf(); }, 60);
}

bool ShellAutoplay::RunToGame(const Say& say, long long maxFrames, bool agree) {
  SceneManager::LoadScene("Splash", LoadSceneMode::Single);
  // Carries out the queued load now, so the searches below start from the splash scene.
  Engine::Get().ProcessSceneLoads();
  // One budget for the whole run, kept as an absolute frame number. Starting at frame 100 with
  // maxFrames = 3000 the limit is 3100, and at frame 500 left() gives 2600. ReadPage waits by its
  // own limits, but its frames use up this budget too.
  const long long limit = _frames + maxFrames;
  // Which controller is live (a search: IsExist(name) would report a missing one as an error).
  auto at = [](const char* name) {
    BaseScene* s = FindFirstObjectOfType<BaseScene>();
    return s && s->gameObject().name() == std::string(name) + "Scene";
  };
  auto left = [&] { return limit - _frames; };

  // The splash: wait for its logo, then tap anywhere to skip the rest of the wait.
  auto splashWaiting = [] {
    auto* splash = FindFirstObjectOfType<SplashSceneGroup::SplashScene>();
    // Both parts are needed: a click ends the wait only in step 2, and the mask object must be
    // hidden so that it does not cover the tap area.
    return splash && splash->move() == 2 && Transition::IsEndClose();
  };
  if (!RunUntil(splashWaiting, left())) {
    if (_error.empty()) _error = "the splash never showed its logo";
    return false;
  }
  say("splash shown after " + std::to_string(_frames) + " frames");
  if (!Tap("Background", left())) return false;

  // Either scene may follow, as the splash chooses by the saved agreement.
  if (!RunUntil([&] { return at("Tupp") || at("Game07"); }, left())) {
    if (_error.empty()) _error = "the splash never moved on";
    return false;
  }
  if (at("Tupp")) {
    say("terms shown after " + std::to_string(_frames) + " frames");
    if (!ReadPage("ButtonTerms", say) || !ReadPage("ButtonPrivacy", say)) return false;
    if (!agree) return true;
    if (!Tap("ButtonAgree", left())) return false;
    say("terms agreed");
    if (!RunUntil([&] { return at("Game07"); }, left())) {
      if (_error.empty()) _error = "agreeing to the terms never led to Game07";
      return false;
    }
  }
  // The game scene is in once its own logic runs (the screen is being uncovered).
  auto gameRunning = [] {
    BaseScene* s = FindFirstObjectOfType<BaseScene>();
    return s && s->gameObject().name() == "Game07Scene" && s->baseMove() == 1;
  };
  if (!RunUntil(gameRunning, left())) {
    if (_error.empty()) _error = "Game07 never started";
    return false;
  }
  say("Game07 running after " + std::to_string(_frames) + " frames");
  return true;
}

}  // namespace ShellAutoplayGroup
