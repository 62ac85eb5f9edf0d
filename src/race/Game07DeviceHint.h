#pragma once
// The key or button beside the tutorial's line when the player last used the keyboard or a
// gamepad: "Space" or "A" for a tap, "← →" or "Stick" for steering. The line's own text stays as
// written; with the pointer (mouse, finger) last, no hint shows. It watches every frame's input
// from the HUD's canvas, so a Play pressed on the title with the keys already counts.
#include <string>

#include "platform/core/Core.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Game07SceneGroup {

class Game07DeviceHint : public platform::Component {
 public:
  enum class Device { Pointer, Keys, Pad };
  static constexpr float CAP_PADDING = 44.0f;  // canvas units around the hint's text

  // tuto: the tutorial's line; cap: the key cap shown beside it, with its label.
  Game07DeviceHint(platform::Text* tuto, platform::RectTransform* cap, platform::Text* capLabel);

  Device lastDevice() const { return _device; }
  // The hint for a tutorial line on a device; empty for none.
  static std::string HintFor(const std::string& tutoText, Device device);

 protected:
  void OnTick() override;
  void OnLateTick() override;

 private:
  platform::Ref<platform::Text> _tuto;
  platform::Ref<platform::RectTransform> _cap;
  platform::Ref<platform::Text> _capLabel;
  Device _device = Device::Pointer;
};

}  // namespace Game07SceneGroup
