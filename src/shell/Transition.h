#pragma once
// The full-screen black mask of the common scene that hides every scene change. Open covers the
// screen (fades in to opaque), Close uncovers it (fades out, then the object hides). The fade runs
// on unscaled time, so it also runs while the game is paused; a completed open sets the time
// scale back to 1. At start-up the mask is already opaque.
//
// _move: 0 idle, 1 opening (covering), 2 closing (uncovering).
#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {

class Transition : public SingletonBehaviour<Transition> {
 public:
  // Shortest open or close time in seconds; every caller passes it.
  static constexpr float TRANSITION_TIME = 0.25f;

  // Scene data.
  void SetSceneData(platform::Image* imageMask, platform::Text* textTest);

  // The static operations act on the live instance and do nothing (or answer false) without one.
  static void Open(float openTime);
  void OpenLocal(float openTime);
  static bool IsEndOpen();
  bool IsEndOpenLocal() const { return _move == 0; }
  // Also releases what nothing references any more, while the screen is still covered.
  static void Close(float closeTime);
  void CloseLocal(float closeTime);
  static bool IsEndClose();

  float transitionPrm() const { return _transitionPrm; }
  int move() const { return _move; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  static Transition* Live();
  void ApplyMask();
  void UpdateTextTest();
  static float SpeedFor(float seconds);

  platform::Ref<platform::Text> _textTest;
  float _transitionPrm = 1.0f;
  platform::Ref<platform::Image> _imageMask;
  float _speed = 4.0f;
  int _move = 0;
};

}  // namespace CommonSceneGroup
