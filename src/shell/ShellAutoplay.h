#pragma once
// Plays the app shell headless the way a player would: it runs frames and presses on-screen
// buttons through the UI event system (pointer down and up at the centre of the button's own
// screen rectangle). The autoplay command and the flow tests drive the app with it.
#include <functional>
#include <string>

#include "platform/core/Input.h"

namespace platform {
class GameObject;
}

namespace ShellAutoplayGroup {

class ShellAutoplay {
 public:
  using Say = std::function<void(const std::string& line)>;
  // Frame time in unscaled seconds; the screen size is whatever Input reports.
  explicit ShellAutoplay(float frameTime = 1.0f / 60.0f) : _frameTime(frameTime) {}

  // Runs frames until `done` holds (true) or `maxFrames` passed or the error layer shows (false).
  bool RunUntil(const std::function<bool()>& done, long long maxFrames);
  // Waits until the named object is active, interactable (for a button) and uncovered, then
  // taps its centre. False (with error() set) when that does not happen within maxFrames.
  bool Tap(const std::string& objectName, long long maxFrames = 600);

  // Swipes across the named object as a finger would: down at its centre, `dxPixels` sideways
  // over a sixth of a second (negative: to the left), up. Waits for it to be shown and uncovered
  // first, as Tap does. False (with error() set) when it never is.
  bool Swipe(const std::string& objectName, float dxPixels, long long maxFrames = 600);

  // Types `utf8` as the keyboard (or an input method) would, into whatever has the keyboard focus.
  void TypeText(const std::string& utf8);
  // A key pressed in one frame and let go in the next.
  void PressKey(platform::KeyCode key);

  // On the terms screen: opens a page with `buttonName`, waits until it has loaded (it is read
  // from disk or the network on another thread, so this waits in real time too, up to about ten
  // seconds) and closes it with OK. False when the page shows "ERROR" or never loads.
  bool ReadPage(const std::string& buttonName, const Say& say);

  // From an empty world: loads "Splash", taps through it, agrees to the terms when asked, and
  // stops once the controller of "Game07" runs its own logic. Reports each step through `say`.
  // On the way it reads both pages, as a careful player would. With `agree` false it stops at
  // the terms instead, once it has read them (true if it got there).
  bool RunToGame(const Say& say, long long maxFrames = 3000, bool agree = true);

  // Full-screen adverts that came up during the run. It closes them as a player would: an
  // interstitial as soon as its close button shows, a rewarded video once it has paid.
  int interstitialsSeen() const { return _interstitialsSeen; }
  int rewardedSeen() const { return _rewardedSeen; }

  // What stopped the run: the error layer's message, or what was being waited for.
  const std::string& error() const { return _error; }
  long long frames() const { return _frames; }
  // Whether the error layer has shown anything (normal play never shows it).
  static bool ErrorLayerShowing();
  static std::string ErrorLayerText();

 private:
  void Frame();
  void WatchAdverts();
  // The named object once it can take a tap (the first such of that name), or null.
  platform::GameObject* WaitTappable(const std::string& objectName, long long maxFrames);
  float _frameTime;
  int _interstitialsSeen = 0, _rewardedSeen = 0;
  int _interstitialsCounted = 0, _rewardedCounted = 0;  // the advert network's counts already seen
  bool _closingAdvert = false;
  long long _frames = 0;
  std::string _error;
};

}  // namespace ShellAutoplayGroup
