#pragma once
// A notice that shows itself for a while and then hides (the "new tower unlocked" popup of the
// race result). The time is game time: with the time scale at 0 it stays up.
#include "platform/core/Component.h"

namespace UIPopupCtrlGroup {

class UIPopupCtrl : public platform::Component {
 public:
  // Shows its object for dispTime seconds of game time.
  void StartMove(float dispTime);
  // Seconds left.
  float timer() const { return _timer; }

 protected:
  void OnTick() override;

 private:
  float _timer = 0.0f;
};

}  // namespace UIPopupCtrlGroup
