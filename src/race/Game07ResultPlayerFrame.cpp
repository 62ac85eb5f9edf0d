/*
 * Fills one row of the result list from values the caller has already worked out, skipping any
 * widget that is not set.
 */
#include "race/Game07ResultPlayerFrame.h"

#include "platform/ui/Ui.h"

namespace Game07SceneGroup {

const platform::Color Game07ResultPlayerFrame::NAME_COLOR_NON_PLAYER(0.0f, 0.761f, 0.827f, 1.0f);

void Game07ResultPlayerFrame::Init(bool isPlayer, const std::shared_ptr<platform::Sprite>& sprFramePlayer,
                                   const std::shared_ptr<platform::Sprite>& sprFrameNonPlayer, int rank,
                                   const std::string& name, const std::shared_ptr<platform::Sprite>& sprSkinIcon) {
  // Each row is handed both backgrounds; isPlayer picks one here and the name's colour below, so
  // the two always agree.
  if (_imageFrame) _imageFrame->SetSprite(isPlayer ? sprFramePlayer : sprFrameNonPlayer);
  if (_textName) {
    _textName->SetColor(isPlayer ? platform::Color::White() : NAME_COLOR_NON_PLAYER);
    _textName->SetText(name);
  }
  if (_textRank) _textRank->SetText(std::to_string(rank));
  if (_imageSkinIcon) _imageSkinIcon->SetSprite(sprSkinIcon);
}

}  // namespace Game07SceneGroup
