/*
 * Blends the label's colour from the minimum and a stored difference, by the factor UpdateCmn()
 * returns on each late tick.
 */
#include "ui/TextColorRepeater.h"

#include "platform/core/GameObject.h"

namespace RepeaterGroup {

using namespace platform;

void TextColorRepeater::OnCreate() {
  Repeater::OnCreate();
  if (!_text) _text = gameObject().GetComponent<Text>();
  _colorDff =
      Color(_colorMax.r - _colorMin.r, _colorMax.g - _colorMin.g, _colorMax.b - _colorMin.b, _colorMax.a - _colorMin.a);
}

void TextColorRepeater::OnLateTick() {
  // Each channel is minimum plus v times difference: 0 gives colorMin, 1 gives colorMax.
  const float v = UpdateCmn();
  if (Text* t = _text.get())
    t->SetColor(Color(_colorMin.r + v * _colorDff.r, _colorMin.g + v * _colorDff.g, _colorMin.b + v * _colorDff.b,
                      _colorMin.a + v * _colorDff.a));
}

}  // namespace RepeaterGroup
