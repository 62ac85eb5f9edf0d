#pragma once
// Pointer events as handler lists, for scene code that binds a function to a UI object's
// pointer-down or click (a full-screen tap area) without writing a component. Only the lists
// with listeners take their events: an object that listens to clicks alone lets drags pass to
// a scroll list behind it.
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class PointerTrigger : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler,
                       public SelectiveHandler {
 public:
  UiEvent<PointerEvent&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag;

  bool Handles(PointerEventKind k) const override {
    switch (k) {
      case PointerEventKind::Down: return onPointerDown.listenerCount() > 0;
      case PointerEventKind::Up: return onPointerUp.listenerCount() > 0 || onPointerDown.listenerCount() > 0;
      case PointerEventKind::Click: return onPointerClick.listenerCount() > 0;
      case PointerEventKind::BeginDrag:
      case PointerEventKind::Drag:
      case PointerEventKind::EndDrag:
        return onBeginDrag.listenerCount() + onDrag.listenerCount() + onEndDrag.listenerCount() > 0;
      default: return false;
    }
  }

  void OnPointerDown(PointerEvent& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEvent& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEvent& e) override { onPointerClick.Invoke(e); }
  void OnBeginDrag(PointerEvent& e) override { onBeginDrag.Invoke(e); }
  void OnDrag(PointerEvent& e) override { onDrag.Invoke(e); }
  void OnEndDrag(PointerEvent& e) override { onEndDrag.Invoke(e); }
};

}  // namespace platform
