#pragma once
// Fades an element out with its horizontal distance from a reference point (the middle of a paged
// list): opaque there, alpha 0.25 at half of fadeX to either side, transparent from fadeX on; alpha
// = (1 - |x| / fadeX)^2 with x its position in the reference transform's space. The image and the
// label (either may be missing) keep the colours they had on creation; only the alpha changes, and
// only when it does.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace UIColorFaderGroup {

class UIColorFader : public platform::Component {
 public:
  // The reference point; without one the element stays as it is.
  void SetBase(platform::Transform* trBase);
  // Canvas units (in the reference's space) at which the element has faded out.
  float fadeX() const { return _fadeX; }
  void SetFadeX(float units) { _fadeX = units; }
  void SetImage(platform::Image* image) { _image = image; }
  void SetText(platform::Text* text) { _text = text; }
  // The alpha last written, -1 before the first frame.
  float alpha() const { return _alphaOld; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  platform::Ref<platform::GameObject> _trBase;  // a transform lives as long as its object
  float _fadeX = 540.0f;
  platform::Ref<platform::Image> _image;
  platform::Color _colImage = platform::Color::White();
  platform::Ref<platform::Text> _text;
  platform::Color _colText = platform::Color::White();
  float _alphaOld = -1.0f;
};

}  // namespace UIColorFaderGroup
