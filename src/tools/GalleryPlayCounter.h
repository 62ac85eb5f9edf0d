#pragma once
// Shows how many times the gallery's play button was pressed (the click event at work).
#include "platform/core/Core.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace GalleryGroup {

class GalleryPlayCounter : public platform::Component {
 public:
  GalleryPlayCounter(platform::Button* button, platform::Text* label) : _button(button), _label(label) {}

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  void Show(int n);

  platform::Ref<platform::Button> _button;
  platform::Ref<platform::Text> _label;
  int _count = 0;
  int _id = 0;
};

}  // namespace GalleryGroup
