#pragma once
// Keeps the splash logo's name in proportion when the splash shrinks the logo on narrow screens:
// the name's font size follows the logo's width.
#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace SplashSceneGroup {

class LogoNameFit : public platform::Component {
 public:
  static constexpr float NAME_SIZE = 128.0f;  // font size at the logo's full width

  LogoNameFit(platform::RectTransform* logo, platform::Text* name) : _logo(logo), _name(name) {}

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<platform::RectTransform> _logo;
  platform::Ref<platform::Text> _name;
};

}  // namespace SplashSceneGroup
