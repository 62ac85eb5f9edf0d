#pragma once
// Keeps the splash logo in proportion at whatever size the splash fits it to: its shapes follow
// the logo's size through their anchors, and this keeps the font sizes of its texts, the corner
// radii of its shapes and the logo's offset from the screen's centre in step with the logo's width
// (a ball stays round, a block keeps its corners, the logo and its tagline stay centred).
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace SplashSceneGroup {

class LogoFit : public platform::Component {
 public:
  static constexpr float NAME_SIZE = 128.0f;    // font size of the name at the logo's full width
  static constexpr float TAGLINE_SIZE = 40.0f;  // and of the line under it

  // `offset`: the logo's anchored position at its full width.
  LogoFit(platform::RectTransform* logo, platform::Vec2 offset) : _logo(logo), _offset(offset) {}
  // Sizes in canvas units at the logo's full width (SplashScene::LOGO_WIDTH).
  void AddText(platform::Text* text, float fontSize);
  void AddShape(platform::Image* shape, float cornerRadius);

 protected:
  void OnLateTick() override;

 private:
  template <class T>
  struct Fitted {
    platform::Ref<T> ref;
    float size;
  };
  platform::Ref<platform::RectTransform> _logo;
  platform::Vec2 _offset;
  std::vector<Fitted<platform::Text>> _texts;
  std::vector<Fitted<platform::Image>> _shapes;
  float _scale = -1.0f;  // the scale last applied
};

}  // namespace SplashSceneGroup
