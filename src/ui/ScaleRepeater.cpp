/*
 * Maps the inherited wave onto a scale range around the object's starting x and y scale.
 */
#include "ui/ScaleRepeater.h"

#include "platform/core/Transform.h"

namespace RepeaterGroup {

using namespace platform;

void ScaleRepeater::OnCreate() {
  Repeater::OnCreate();
  const Vec3 s = transform().localScale();
  _orgScale = {s.x, s.y};
  // Taken once, so both limits must be set before creation.
  _scaleDff = _scaleMax - _scaleMin;
}

void ScaleRepeater::OnLateTick() {
  const float v = UpdateCmn();
  transform().SetLocalScale(
      {_orgScale.x * (_scaleMin.x + v * _scaleDff.x), _orgScale.y * (_scaleMin.y + v * _scaleDff.y), 1.0f});
}

}  // namespace RepeaterGroup
