#pragma once
// The first scene: the logo for three seconds (a tap ends the wait), then the game if the terms
// were agreed before, else the terms scene.
//
// _move: 0 fit the logo, 1 uncover the screen and show the canvases, 2 wait, 3 change scene.
// A window resized after step 0 has the logo fitted again.
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "shell/BaseScene.h"

namespace SplashSceneGroup {

class SplashScene : public CommonSceneGroup::BaseScene {
 public:
  static constexpr float SPLASH_WAIT = 3.0f;
  // Logo size in canvas units on a screen of the canvas's own aspect ratio.
  static constexpr float LOGO_WIDTH = 540.0f;
  static constexpr float LOGO_HEIGHT = 461.0f;
  // On screens wider than the canvas the logo grows with the width, but its height never takes
  // more than this share of the screen's height (in a landscape window it would otherwise push
  // its name and the line under it off the screen).
  static constexpr float LOGO_MAX_HEIGHT_SHARE = 0.36f;

  // The logo's scale (its size over LOGO_WIDTH x LOGO_HEIGHT) on a screen of w x h pixels with a
  // canvas of `canvas` units: the ratio of the two aspect ratios, held to LOGO_MAX_HEIGHT_SHARE.
  static float LogoScaleFor(int w, int h, platform::Vec2 canvas);

  // Scene data: the splash canvas's rectangle and the logo's.
  void SetSceneData(platform::RectTransform* rtCanvas, platform::RectTransform* rtSplashLogo);

  // Bound to pointer-down on the full-screen splash area: the tap sound, in every step.
  void OnPointerDownSplashScreen();
  // Bound to a click on the same area: ends the wait (only while waiting).
  void OnClickSplashScreen();

  int move() const { return _move; }
  float timer() const { return _timer; }

 protected:
  void OnTick() override;

 private:
  void FitLogo();

  platform::Ref<platform::RectTransform> _rtCanvas;
  platform::Ref<platform::RectTransform> _rtSplashLogo;
  int _move = 0;
  float _timer = 0.0f;
  int _fitW = 0, _fitH = 0;  // the screen the logo was fitted to
};

// The full-screen area of the splash that hears the tap.
class SplashTapArea : public platform::Component,
                      public platform::PointerDownHandler,
                      public platform::PointerClickHandler {
 public:
  void SetScene(SplashScene* scene) { _scene = scene; }
  void OnPointerDown(platform::PointerEvent&) override {
    if (SplashScene* s = _scene.get()) s->OnPointerDownSplashScreen();
  }
  void OnPointerClick(platform::PointerEvent&) override {
    if (SplashScene* s = _scene.get()) s->OnClickSplashScreen();
  }

 private:
  platform::Ref<SplashScene> _scene;
};

}  // namespace SplashSceneGroup
