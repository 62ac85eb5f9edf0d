/*
 * Hands each pointer event that reaches the area to the TouchSensor on the same object, cut down
 * to its screen position. Nothing is kept between events, and an event is dropped when the object
 * has no sensor.
 */
#include "balls/Game07TouchArea.h"

#include "balls/TouchSensor.h"
#include "platform/core/GameObject.h"

namespace Game07SceneGroup {

namespace {
TouchSensor::PointerEvent Convert(const platform::PointerEvent& e) { return TouchSensor::PointerEvent{e.position}; }
}  // namespace

// Looked up afresh for each event, so no pointer can go stale; null when the component is absent,
// which each handler tests.
TouchSensor* Game07TouchArea::Sensor() const { return gameObject().GetComponent<TouchSensor>(); }

void Game07TouchArea::OnPointerDown(platform::PointerEvent& e) {
  if (TouchSensor* s = Sensor()) s->OnPointerDown(Convert(e));
}

void Game07TouchArea::OnPointerUp(platform::PointerEvent& e) {
  if (TouchSensor* s = Sensor()) s->OnPointerUp(Convert(e));
}

void Game07TouchArea::OnBeginDrag(platform::PointerEvent& e) {
  if (TouchSensor* s = Sensor()) s->OnBeginDrag(Convert(e));
}

void Game07TouchArea::OnDrag(platform::PointerEvent& e) {
  if (TouchSensor* s = Sensor()) s->OnDrag(Convert(e));
}

void Game07TouchArea::OnEndDrag(platform::PointerEvent& e) {
  if (TouchSensor* s = Sensor()) s->OnEndDrag(Convert(e));
}

}  // namespace Game07SceneGroup
