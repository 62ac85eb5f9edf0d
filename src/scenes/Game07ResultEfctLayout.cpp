// The reward count-ups: the layer over the title's counters that the flying experience stars and
// coins cross, with the icon template, its two pictures and the two counters they fly to.
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07ResultEfct;
using Game07SceneGroup::Game07ResultEfctMng;

namespace {
constexpr float ICON_SIZE = 120.0f;  // canvas units at scale 1 (it settles at half that)
}

Game07ResultEfctMng* BuildGame07ResultEfct(Transform* parent, const char* name, bool screenAssets) {
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"icon_exp", "icon_coin"}, screenAssets, "Game07 rewards");
  RectTransform* layer = CreateUiObject(name, parent);
  layer->Stretch();
  auto* mng = layer->gameObject().AddComponent<Game07ResultEfctMng>();
  mng->_sprResultEfcts = {ui[0], ui[1]};
  mng->_prfbResultEfct = Prefab("ResultEfct", [](Transform* p) {
    RectTransform* rt = CreateUiObject("ResultEfct", p);
    rt->Place({0.5f, 0.5f}, {ICON_SIZE, ICON_SIZE});
    Image* image = Picture(rt, nullptr);
    image->SetPreserveAspect(true);
    auto* efct = rt->gameObject().AddComponent<Game07ResultEfct>();
    efct->_rt = rt;
    efct->_image = image;
    return &rt->gameObject();
  });
  return mng;
}

void BuildGame07ResultEfctLayer(Game07SceneGroup::Game07Manager* manager, Game07SceneGroup::Game07Scene* scene,
                                Transform* menuRoot, bool screenAssets) {
  Game07ResultEfctMng* mng = BuildGame07ResultEfct(menuRoot, GAME07_RESULT_EFCT_LAYER, screenAssets);
  // The experience flies into the rank's bar (the bar's track: the fill itself is scaled), the
  // coins into the coin next to the number.
  if (scene->_rtExp)
    if (Transform* track = scene->_rtExp->transform().parent())
      mng->_rtResultEfctTgts[static_cast<size_t>(Game07ResultEfct::ItemType::Exp)] =
          track->gameObject().GetComponent<RectTransform>();
  if (scene->_rtCoinFrame)
    if (Transform* card = scene->_rtCoinFrame->transform().parent())
      if (Transform* coin = card->Find(GAME07_ICON_COIN))
        mng->_rtResultEfctTgts[static_cast<size_t>(Game07ResultEfct::ItemType::Coin)] =
            coin->gameObject().GetComponent<RectTransform>();
  manager->_resultEfctMng = mng;
}

}  // namespace scenes
