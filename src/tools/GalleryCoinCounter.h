#pragma once
// The gallery's coin counter: the number on its frame, the frame as wide as the number, and the
// coins the reward count-up flies into it added as they arrive (the gallery has no game scene to
// count them).
#include "platform/core/Core.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GalleryGroup {

class GalleryCoinCounter : public platform::Component {
 public:
  static constexpr float FRAME_PADDING = 64.0f;  // canvas units beside the number

  GalleryCoinCounter(platform::RectTransform* frame, platform::Text* label, int coins)
      : _frame(frame), _label(label), _coins(coins) {}
  void Add(int coins);
  int coins() const { return _coins; }

 protected:
  void OnCreate() override { Show(); }

 private:
  void Show();

  platform::Ref<platform::RectTransform> _frame;
  platform::Ref<platform::Text> _label;
  int _coins = 0;
};

}  // namespace GalleryGroup
