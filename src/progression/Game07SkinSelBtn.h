#pragma once
// One cell of the skin collection: the skin's icon in its frame (the open frame once the skin is
// owned, the page's closed frame with its padlock before), one marker over it (the in-use mark,
// or the draw's highlight while a draw hops over the cell), and below it, for a skin won with
// points, the points collected of those it needs. A click (the pointer's, or Enter on the
// focused cell) hands an owned skin to the game scene to choose; the scene's own checks decide.
// The frame and the points label pop when the scene asks (a choice, a point won).
//
// The cell template wires the references; the game scene gives each cell its pictures and its
// skin (SetPictures, then Init) as it builds the grid.
#include <memory>

#include "platform/core/Core.h"

namespace platform {
class Image;
class Text;
struct Sprite;
}  // namespace platform

namespace Game07SceneGroup {

class Game07SkinSelBtn : public platform::Component {
 public:
  static constexpr float FRAME_SCALE_DRCT_TIME = 0.2f;  // s, the frame's pop back from 1.5 to 1
  static constexpr float POINT_SCALE_DRCT_TIME = 0.5f;  // s, the points label's pop
  static constexpr float DRCT_SCALE = 1.5f;             // where both pops start
  // The icon of a skin that is not owned, or not on the page at rest: grey at half opacity.
  static inline const platform::Color ICON_COLOR_DIM = platform::Color(0.5f, 0.5f, 0.5f, 0.5f);

  struct Pictures {
    std::shared_ptr<platform::Sprite> frameOpen;   // an owned skin's frame
    std::shared_ptr<platform::Sprite> frameClose;  // the frame of a skin not owned, in its page's colour
    std::shared_ptr<platform::Sprite> choice;      // the in-use mark
    std::shared_ptr<platform::Sprite> roulette;    // the draw's highlight
  };

  // --- Scene data, wired by the cell template ---
  platform::Image* _imageFrame = nullptr;             // the frame; the part that pops
  platform::Image* _imageChoiceOrRoulette = nullptr;  // the marker; hidden when neither applies
  platform::Image* _imageSkinIcon = nullptr;
  platform::Text* _textUsePoint = nullptr;  // "2/5"; its parent is shown or hidden as a whole, and pops

  void SetPictures(const Pictures& pictures) { _pictures = pictures; }
  // Skin idx (0-44) with its icon and the points it needs (0: not a point skin): not owned, not
  // live, not in use, no points yet.
  void Init(int idx, std::shared_ptr<platform::Sprite> sprSkinIcon, int getPointMax);
  // The frame for owned or not; the icon bright only when owned and live.
  void UpdateDisp();
  // "points/need" under a point skin not owned yet; nothing under any other.
  void UpdateDispPoint();
  void SetGetItem();
  // Live: owned, on the page at rest (what the icon's brightness shows).
  void SetEnableClick(bool b);
  void SetUsePoint(int point);
  // The in-use mark on or off (the draw's highlight, while on, hides it).
  void SetChoice(bool b);
  // The draw's highlight on; off brings the in-use mark back if the skin is in use.
  void SetRoulette(bool b);
  void StartFrameScaleDrct();
  void StartPointScaleDrct();
  // An owned skin asks the game scene to choose it; a skin not owned does nothing.
  void OnClick();

  int idx() const { return _idx; }
  int pageIdx() const { return _pageIdx; }
  bool isGetItem() const { return _isGetItem; }
  bool isEnableClick() const { return _isEnableClick; }
  bool isChoice() const { return _isChoice; }
  int usePoint() const { return _usePoint; }
  int usePointMax() const { return _usePointMax; }
  // The points label's parent (shown under a point skin not owned yet).
  platform::Transform* trPointBase() const { return _trPointBase; }

 protected:
  void OnTick() override;

 private:
  Pictures _pictures;
  platform::Transform* _trPointBase = nullptr;
  int _idx = 0;
  int _pageIdx = 0;
  bool _isGetItem = false;
  bool _isEnableClick = false;
  bool _isChoice = false;
  int _usePoint = 0;
  int _usePointMax = 0;
};

}  // namespace Game07SceneGroup
