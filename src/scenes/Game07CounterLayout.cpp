// The title's counters besides the rank: the coins (top right; the frame behind the number
// widens with its digits) and the scratch items held (three tickets under the coins, lit for each
// one held). They are drawn over the skin collection, which shows the coins too.
#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;

namespace {
constexpr float CARD_W = 420.0f;  // beside the rank card and the name field (540 each)
constexpr float COIN_ICON_SIZE = 116.0f;
constexpr float TICKET_SIZE = 92.0f;
const Color COIN_FRAME = Color::Bytes(255, 240, 196);
}  // namespace

void BuildGame07CounterLayers(Game07Scene* scene, Transform* menuRoot, bool screenAssets) {
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"icon_coin", "icon_scratch_on", "icon_scratch_off"}, screenAssets,
                    "Game07 counters");

  // Coins: a card like the rank's, top right, the coin at its left and the number on a pale gold
  // frame whose right end stays put as it widens with the digits.
  RectTransform* coins = CreateUiObject(GAME07_COIN_LAYER, menuRoot);
  coins->Stretch();
  scene->_gobjCoinLayer = &coins->gameObject();
  Panel("Shadow", &coins->transform(), {1, 1}, {CARD_W, 150}, {-36, -50}, 48, Color(0, 0, 0, 0.12f), {1, 1})
      ->SetRaycastTarget(false);
  Image* card = Panel("CoinCard", &coins->transform(), {1, 1}, {CARD_W, 150}, {-36, -40}, 48, CARD, {1, 1});
  card->SetRaycastTarget(false);
  Transform* c = &card->transform();
  RectTransform* icon = Node(GAME07_ICON_COIN, c, {0, 0.5f}, {COIN_ICON_SIZE, COIN_ICON_SIZE}, {84, 0});
  Image* iconImage = Picture(icon, ui[0]);
  if (!ui[0]) iconImage->SetRoundedRect(COIN_ICON_SIZE * 0.5f, Color::Bytes(255, 200, 40));
  Image* frame = Panel(GAME07_COIN_FRAME, c, {1, 0.5f}, {100, 96}, {-26, 0}, 30, COIN_FRAME, {1, 0.5f});
  frame->SetRaycastTarget(false);
  Text* count = Label(GAME07_TEXT_COIN, &frame->transform(), "0", 66, INK, TextAnchor::MiddleCenter);
  count->SetWrap(false);
  scene->_textCoin = count;
  scene->_rtCoinFrame = frame->rectTransform();

  // Scratch items: three tickets on a pill under the coins, lit for each one held.
  RectTransform* scratch = CreateUiObject(GAME07_SCRATCH_ITEM_LAYER, menuRoot);
  scratch->Stretch();
  scene->_gobjScratchItemLayer = &scratch->gameObject();
  Image* pill = Panel("ScratchItems", &scratch->transform(), {1, 1}, {CARD_W, 96}, {-36, -206}, 48,
                      Color(1, 1, 1, 0.82f), {1, 1});
  pill->SetRaycastTarget(false);
  for (int i = 0; i < Game07Scene::SCRATCH_ITEM_MAX; ++i) {
    RectTransform* ticket = Node(("ScratchItem" + std::to_string(i)).c_str(), &pill->transform(), {0.5f, 0.5f},
                                 {TICKET_SIZE, TICKET_SIZE}, {(static_cast<float>(i) - 1.0f) * 110.0f, 0});
    Image* image = Picture(ticket, ui[2]);
    image->SetPreserveAspect(true);
    scene->_imageScratchItems[static_cast<size_t>(i)] = image;
  }
  scene->_sprScratchItemOn = ui[1];
  scene->_sprScratchItemOff = ui[2];
}

}  // namespace scenes
