#pragma once
// The race's full-screen input area: a UI element whose pointer handlers pass every event on to
// the TouchSensor on the same object (so switching the sensor off hides the area too).
#include "balls/TouchSensor.h"
#include "platform/core/Core.h"
#include "platform/ui/PointerEvents.h"

namespace scenes {

class Game07TouchArea : public platform::Component,
                        public platform::PointerDownHandler,
                        public platform::PointerUpHandler,
                        public platform::BeginDragHandler,
                        public platform::DragHandler,
                        public platform::EndDragHandler {
 public:
  void OnPointerDown(platform::PointerEvent& e) override {
    if (auto* s = Sensor()) s->OnPointerDown(Convert(e));
  }
  void OnPointerUp(platform::PointerEvent& e) override {
    if (auto* s = Sensor()) s->OnPointerUp(Convert(e));
  }
  void OnBeginDrag(platform::PointerEvent& e) override {
    if (auto* s = Sensor()) s->OnBeginDrag(Convert(e));
  }
  void OnDrag(platform::PointerEvent& e) override {
    if (auto* s = Sensor()) s->OnDrag(Convert(e));
  }
  void OnEndDrag(platform::PointerEvent& e) override {
    if (auto* s = Sensor()) s->OnEndDrag(Convert(e));
  }

 private:
  static Game07SceneGroup::TouchSensor::PointerEvent Convert(const platform::PointerEvent& e) {
    Game07SceneGroup::TouchSensor::PointerEvent out;
    out.position = e.position;
    return out;
  }
  Game07SceneGroup::TouchSensor* Sensor() { return gameObject().GetComponent<Game07SceneGroup::TouchSensor>(); }
};

}  // namespace scenes
