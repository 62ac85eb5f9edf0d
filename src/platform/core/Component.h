#pragma once
// A behaviour attached to a GameObject. The engine calls these at fixed moments:
//   OnCreate     once, when the object is first active in the hierarchy (after the scene or
//                template that built it has wired every field)
//   OnEnabled / OnDisabled   each time it becomes active and enabled, or stops being so
//   OnStart      once, before its first OnTick (components made during a frame start next frame)
//   OnInputTick  every frame before all ticks, after the UI has had the frame's pointer events:
//                for components that act as an input device themselves (a bot's finger, the
//                keys' finger on the race's touch sensor)
//   OnTick       every frame while active and enabled, in creation order
//   OnLateTick   every frame after all ticks
//   OnDestroyed  when it is destroyed (only if OnCreate ran)
//   OnAppPause   true when the app goes to the background, false when it returns
// Overrides never call the base OnInputTick / OnTick / OnLateTick: the base marks the phase as unused, and a
// component that does not override it costs that phase nothing after its first frame.
#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

 protected:
  Component() = default;
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnInputTick() { _inputTickUnused = true; }
  virtual void OnTick() { _tickUnused = true; }
  virtual void OnLateTick() { _lateTickUnused = true; }
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}
  virtual void OnAppPause(bool /*paused*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _created = false;      // OnCreate has run
  bool _started = false;      // OnStart has run
  bool _liveEnabled = false;  // OnEnabled ran without a matching OnDisabled
  bool _destroying = false;
  bool _inputTickUnused = false;  // the plain OnInputTick ran: the frame loop skips this one
  bool _tickUnused = false;       // the same for OnTick
  bool _lateTickUnused = false;   // and for OnLateTick
  long long _order = 0;           // creation order
};

}  // namespace platform
