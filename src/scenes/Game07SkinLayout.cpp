// The skin collection over the title, and the notice of a newly won skin. For now the layer is
// its frame: a heading and the way back to the title; the grid of skins, the purchases and the
// draws come with the skin collection's own work, into this card.
#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/assets/SpriteRepack.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

void BuildGame07SkinLayer(Game07Scene* scene, Transform* menuRoot, bool screenAssets) {
  // The icons at their full 64 texels: a cell shows one larger than that even in a small window.
  if (screenAssets) {
    const std::vector<std::string> names(catalogue::SKIN_MODEL_NAMES,
                                         catalogue::SKIN_MODEL_NAMES + Game07Scene::SKIN_MAX);
    scene->_sprSkinItemIcons = RepackSprites(catalogue::SKIN_ICON_SHEET, names, false, "Game07 skins");
  }
  const Dialog d = MakeDialog(GAME07_SKIN_LAYER, menuRoot, {960, 1400}, {0, 60}, "SKINS", SKY);
  scene->_gobjSkinLayer = &d.mask->gameObject();
  DialogMessage(d, "Dress your ball and the tower's blocks in the skins your coins win.");
  Button* back = DialogBackButton(d, GAME07_BUTTON_SKIN_BACK);
  Ref<Game07Scene> ref(scene);
  back->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonSkinBack();
  });

  // The notice of a new skin, shown over everything by the skin draws and the scratch card.
  RectTransform* notice = CreateUiObject("NewGetSkinLayer", menuRoot);
  notice->Stretch();
  scene->_gobjNewGetSkinLayer = &notice->gameObject();
}

}  // namespace scenes
