/*
 * Recomputes the font size every late tick; half of LOGO_WIDTH gives 64.
 */
#include "shell/LogoNameFit.h"

#include "shell/SplashScene.h"

namespace SplashSceneGroup {

void LogoNameFit::OnLateTick() {
  if (_logo && _name) _name->SetFontSize(NAME_SIZE * _logo->size().x / SplashScene::LOGO_WIDTH);
}

}  // namespace SplashSceneGroup
