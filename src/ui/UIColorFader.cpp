/*
 * Remembers the element's colours at creation, then on each tick turns its distance from the base
 * into an alpha and writes it with them.
 */
#include "ui/UIColorFader.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace UIColorFaderGroup {

using namespace platform;

void UIColorFader::SetBase(Transform* trBase) { _trBase = trBase ? &trBase->gameObject() : nullptr; }

void UIColorFader::OnCreate() {
  if (Image* i = _image.get()) _colImage = i->color();
  if (Text* t = _text.get()) _colText = t->color();
}

void UIColorFader::OnTick() {
  GameObject* base = _trBase.get();
  if (!base) return;
  const Vec3 p = base->transform().InverseTransformPoint(transform().position());
  // With fadeX 540, x = -270 gives d = 0.5 and alpha 0.25; a fadeX of zero or less avoids the
  // division and gives alpha 0.
  const float d = _fadeX > 0.0f ? math::Clamp01(std::fabs(p.x) / _fadeX) : 1.0f;
  const float a = (1.0f - d) * (1.0f - d);
  if (a == _alphaOld) return;
  if (Image* i = _image.get()) i->SetColor(Color(_colImage.r, _colImage.g, _colImage.b, a));
  if (Text* t = _text.get()) t->SetColor(Color(_colText.r, _colText.g, _colText.b, a));
  _alphaOld = a;
}

}  // namespace UIColorFaderGroup
