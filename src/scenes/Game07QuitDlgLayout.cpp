// The quit dialog of the title: the back key opens it; "QUIT" ends the game, "PLAY ON" (or the
// back key again) closes it. Its buttons report their index through the scene's button protocol.
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "ui/AndroidBackBtnClicker.h"
#include "ui/KeyFocusRing.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

void BuildGame07QuitDlgLayer(Game07Scene* scene, Transform* menuRoot, bool screenAssets) {
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"focus_ring"}, screenAssets, "Game07 quit dialog");
  const Dialog d = MakeDialog(GAME07_QUIT_DLG_LAYER, menuRoot, {900, 600}, {0, 60}, "Quit Ballspire?");
  scene->_gobjQuitDlgLayer = &d.mask->gameObject();
  Transform* c = &d.card->transform();
  DialogMessage(d, "Your rank and your towers are kept.");
  Button* yes =
      MakeButton(GAME07_BUTTON_QUIT_YES, c, {0.5f, 0}, {-200, 130}, {360, 150}, "QUIT", Color::Bytes(236, 84, 84), 64);
  Button* no = MakeButton(GAME07_BUTTON_QUIT_NO, c, {0.5f, 0}, {200, 130}, {360, 150}, "PLAY ON", GREEN, 64);
  yes->onClick.AddListener([] { Game07Scene::OnClickButtonIdx(0); });
  no->onClick.AddListener([] { Game07Scene::OnClickButtonIdx(1); });
  no->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();

  RectTransform* ring = FocusRing("FocusRing", c, ui[0], Color::Bytes(255, 200, 40));
  auto* focus = d.mask->gameObject().AddComponent<KeyFocusRingGroup::KeyFocusRing>();
  focus->SetButtons({yes, no}, 1);  // the safe answer first
  focus->SetRing(ring);
  focus->SetAxis(KeyFocusRingGroup::KeyFocusRing::Axis::Horizontal);
}

}  // namespace scenes
