#pragma once
// Pans its UI object with the pointer: each drag event moves it by that event's movement, so the
// picture stays under the finger (z unchanged).
#include "platform/core/Component.h"
#include "platform/ui/PointerEvents.h"

namespace MakeModelIconTexSceneGroup {

class ImageDragMover : public platform::Component, public platform::DragHandler {
 public:
  void OnDrag(platform::PointerEvent& e) override;
};

}  // namespace MakeModelIconTexSceneGroup
