#pragma once
// The UI event system: turns the frame's raw pointer and key events into pointer events on UI
// components, before the frame ticks (the frame's UI-events slot), in the order they happened.
//
// A pointer's moves within one frame are delivered as one move to the last position (its delta
// the whole frame's), so a drag feels the same whatever rate the device reports at.
//
// A pointer event goes to the topmost raycast-target graphic under the pointer (canvases by
// drawing order, topmost first; inside a canvas the one drawn last), then up its parents to the
// first object with a handler. A drag starts once the pointer has moved pixelDragThreshold pixels
// from where it went down; if another object than the pressed one takes the drag, the pressed
// object gets its pointer-up at once and no click follows.
//
// Keys go to the object with the keyboard focus; without one, the scroll keys go to the topmost
// scroll list that a pointer could reach (see ScrollKeyHandler).
#include <map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/PointerEvents.h"

namespace platform {

class EventSystem : public Component {
 public:
  // The live event system (the latest enabled), or nullptr.
  static EventSystem* current();

  int pixelDragThreshold() const { return _dragThreshold; }
  void SetPixelDragThreshold(int pixels) { _dragThreshold = pixels < 0 ? 0 : pixels; }
  // Off: only the first finger down is followed until it is lifted; other fingers are ignored.
  bool multiTouchEnabled() const { return _multiTouch; }
  void SetMultiTouchEnabled(bool on) { _multiTouch = on; }

  // The object with the keyboard focus (an input field being edited), or nullptr.
  GameObject* selected() const { return _selected.get(); }
  void SetSelected(GameObject* obj);
  bool controlHeld() const { return _control; }
  // This frame's keys belong to a text field: one has the focus, or took a key this frame (the
  // Enter or Escape that ended its edit, the release of a key pressed while it was edited).
  // Screens that act on keys themselves (paging, the back key, a focus ring) take none then.
  bool keyboardTaken() const { return _selected.get() != nullptr || _keysTakenThisFrame; }
  // The same for the live event system; false without one.
  static bool KeyboardTaken();

  // The topmost raycast-target graphic's object under a screen point, or nullptr; all hits,
  // topmost first.
  static GameObject* RaycastTopmost(Vec2 screen);
  static std::vector<GameObject*> RaycastAll(Vec2 screen);
  bool IsPointerOverUi(int pointerId = 0) const;

  // Delivers one frame's events (the frame's UI-events slot calls it with Input::events()).
  void Process(const std::vector<InputEvent>& events);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnTick() override;

 private:
  struct Pointer {
    PointerEvent ev;
    bool down = false;
    Ref<GameObject> enter;  // object under the pointer that got the enter event
  };
  static void DeliverFrame();  // the live event system, this frame's events
  void OnPointer(const InputEvent& e);
  void Move(Pointer& p);
  void Down(Pointer& p);
  void Up(Pointer& p);
  void UpdateEnter(Pointer& p);
  void CheckSelected();

  int _dragThreshold = 10;
  bool _multiTouch = true;
  bool _control = false;
  int _activeTouch = -1;  // with multi-touch off: the pointer being followed
  std::map<int, Pointer> _pointers;
  Ref<GameObject> _selected;
  // Keys that went down while a field had the focus: their release is the field's too.
  std::vector<KeyCode> _keysDownInField;
  bool _keysTakenThisFrame = false;
};

}  // namespace platform
