#pragma once
// What the event system tells UI components about the pointer, and the interfaces a component
// implements to hear it. The event goes to the first object, from the one hit upward through its
// parents, that has an active, enabled component implementing the interface.
#include <string>

#include "platform/core/Input.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace platform {

class GameObject;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};       // screen pixels, bottom-left origin
  Vec2 delta{0, 0};          // pixels moved since the previous event of this pointer
  Vec2 pressPosition{0, 0};  // where it went down
  bool dragging = false;
  bool eligibleForClick = false;
  // A potential-drag handler may switch the threshold off for its drag (a drag starts at once).
  bool useDragThreshold = true;
  Ref<GameObject> hit;         // the topmost graphic's object under the pointer, if any
  Ref<GameObject> press;       // the object that took the pointer-down
  Ref<GameObject> drag;        // the object that takes the drag events
  Ref<GameObject> pressedHit;  // what was hit at the pointer-down
  Vec2 scrollDelta{0, 0};      // scroll events: wheel notches, +x right, +y away from the player
};

class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEvent& e) = 0;
};
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& e) = 0;
};
// Down and up on the same object, without a drag taken by another object in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& e) = 0;
};
// At pointer-down, to the object that would take a drag (a scroll list stops its inertia here).
class PotentialDragHandler {
 public:
  virtual ~PotentialDragHandler() = default;
  virtual void OnPotentialDrag(PointerEvent& e) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEvent& e) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEvent& e) = 0;
};
// The mouse wheel (or a touchpad's two-finger scroll) turned over the object: it goes to the
// topmost graphic under the pointer, then up its parents, as a press would.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEvent& e) = 0;
};
// A component that implements several handler interfaces but wants only some of the events
// (the others then go on up to the parents, as if it did not implement them).
enum class PointerEventKind { Enter, Exit, Down, Up, Click, PotentialDrag, BeginDrag, Drag, EndDrag, Scroll };
class SelectiveHandler {
 public:
  virtual ~SelectiveHandler() = default;
  virtual bool Handles(PointerEventKind kind) const = 0;
};

// The object that has the keyboard focus (an input field being edited) gets the typed text and
// the keys; losing the focus is reported once.
class KeyboardFocusHandler {
 public:
  virtual ~KeyboardFocusHandler() = default;
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  virtual void OnTextInput(const std::string& utf8) = 0;
  // An input method's composition so far (empty: none), its caret in code points.
  virtual void OnTextEditing(const std::string& /*utf8*/, int /*cursor*/) {}
  virtual void OnKeyDown(KeyCode key) = 0;
};

// The scroll keys (arrows, Page Up / Page Down, Home / End and the pad's d-pad) while no field
// has the keyboard focus. They go to the topmost scroll list the player can reach: the first, top
// down, whose own graphic a pointer at that graphic's centre would hit (so not a list under a
// dialog or another layer).
class ScrollKeyHandler {
 public:
  virtual ~ScrollKeyHandler() = default;
  virtual void OnScrollKey(KeyCode key) = 0;
};

}  // namespace platform
