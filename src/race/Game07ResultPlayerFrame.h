#pragma once
// One row of the result's places list: the place, the ball's name and its skin's icon on a
// background that tells the player's own row from the others'.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace platform {
class Image;
class Text;
struct Sprite;
}  // namespace platform

namespace Game07SceneGroup {

class Game07ResultPlayerFrame : public platform::Component {
 public:
  // The others' names are drawn in this cyan; the player's in white.
  static const platform::Color NAME_COLOR_NON_PLAYER;

  // rank: the place shown (1-5; balls sharing a place show the same number).
  void Init(bool isPlayer, const std::shared_ptr<platform::Sprite>& sprFramePlayer,
            const std::shared_ptr<platform::Sprite>& sprFrameNonPlayer, int rank, const std::string& name,
            const std::shared_ptr<platform::Sprite>& sprSkinIcon);

  // Scene data.
  platform::Image* _imageFrame = nullptr;
  platform::Text* _textRank = nullptr;
  platform::Text* _textName = nullptr;
  platform::Image* _imageSkinIcon = nullptr;
};

}  // namespace Game07SceneGroup
