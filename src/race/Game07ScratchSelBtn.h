#pragma once
// One prize of the scratch card: its icon and amount under a seal. A tap on the seal reports the
// prize's index through the game scene's button protocol; once opened, the seal fades out over a
// second. The card's top-prize display is one of these without a seal.
#include <memory>

#include "platform/core/Component.h"

namespace platform {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace platform

namespace Game07SceneGroup {

class Game07ScratchSelBtn : public platform::Component {
 public:
  static constexpr float SEAL_OFF_TIME = 1.0f;  // s of the seal's fade

  // count >= 0 shows the amount (and its background), -1 hides both (a skin). With sealActive the
  // seal is shown, opaque and not yet tappable; without it the prize shows openly.
  void Init(const std::shared_ptr<platform::Sprite>& sprIcon, const std::shared_ptr<platform::Sprite>& sprBtnSeal,
            const std::shared_ptr<platform::Sprite>& sprPeelOffSeal, int count, bool sealActive);
  // The seal takes taps (b) unless it has been opened.
  void SetSealBtnInter(bool b);
  // The seal is opened: no more taps, and it fades out.
  void StartSealOpen();
  // Bound to the seal button: reports _idx.
  void OnClickButton();

  bool sealOpenFlag() const { return _sealOpenFlag; }
  float sealOffTimer() const { return _sealOffTimer; }

  // Scene data.
  platform::Image* _imageIcon = nullptr;
  platform::Image* _imageCountBase = nullptr;
  platform::Text* _textCount = nullptr;
  platform::Button* _btnSeal = nullptr;
  platform::Image* _imageBtnSeal = nullptr;
  platform::Image* _imagePeelOffSeal = nullptr;
  int _idx = 0;  // 0-8, the prize's place on the card

 protected:
  void OnTick() override;

 private:
  bool _sealOpenFlag = false;
  float _sealOffTimer = 0.0f;
};

}  // namespace Game07SceneGroup
