#pragma once
// The first scene: the logo for three seconds (a tap ends the wait), then the game if the terms
// were agreed before, else the terms scene.
//
// _move: 0 fit the logo, 1 uncover the screen and show the canvases, 2 wait, 3 change scene.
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
  platform::Ref<platform::RectTransform> _rtCanvas;
  platform::Ref<platform::RectTransform> _rtSplashLogo;
  int _move = 0;
  float _timer = 0.0f;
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
