#pragma once
// The race's input area: a full-screen UI element that catches the pointer (and draws nothing: a
// transparent image would still cost a full-screen blended pass), passing every event on to the
// TouchSensor on the same object. Switching the sensor off hides the area with it.
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

namespace Game07SceneGroup {

class TouchSensor;

class Game07TouchArea : public platform::Graphic,
                        public platform::PointerDownHandler,
                        public platform::PointerUpHandler,
                        public platform::BeginDragHandler,
                        public platform::DragHandler,
                        public platform::EndDragHandler {
 public:
  void Populate(platform::UiPainter&) override {}

  void OnPointerDown(platform::PointerEvent& e) override;
  void OnPointerUp(platform::PointerEvent& e) override;
  void OnBeginDrag(platform::PointerEvent& e) override;
  void OnDrag(platform::PointerEvent& e) override;
  void OnEndDrag(platform::PointerEvent& e) override;

 private:
  TouchSensor* Sensor() const;
};

}  // namespace Game07SceneGroup
