/*
 * Counts a timer down on each tick and deactivates its own object once the timer has dropped below
 * zero.
 */
#include "ui/UIPopupCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace UIPopupCtrlGroup {

using namespace platform;

void UIPopupCtrl::StartMove(float dispTime) {
  _timer = dispTime;
  gameObject().SetActive(true);
}

void UIPopupCtrl::OnTick() {
  _timer -= Time::deltaTime();
  if (_timer < 0.0f) gameObject().SetActive(false);
}

}  // namespace UIPopupCtrlGroup
