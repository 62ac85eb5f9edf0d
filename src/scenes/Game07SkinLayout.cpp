// The skin collection over the title, and the notice of a newly won skin.
//
// The layer: "SKINS" at the top left (the coin counter stays at the top right, drawn over this
// layer), five pages of nine skins on a paged list, each a card with its heading, how its skins
// are won, the 3 x 3 cells (which the controller builds from the cell template) and, at its foot,
// the page's purchase controls (pages 0, 2, 4) or the scratch items held (pages 1, 3); under the
// cards the page marks between two page arrows, and BACK. The notice: a card with the new skin's
// icon in a glow, its heading and OK.
#include <array>
#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/assets/SpriteRepack.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/Game07SkinSelBtn.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "ui/AndroidBackBtnClicker.h"
#include "ui/KeyFocusRing.h"
#include "ui/SnapScrollRect.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Scene;
using Game07SceneGroup::Game07SkinSelBtn;

constexpr int PAGE_MAX = Game07Scene::SKIN_PAGE_MAX;
constexpr float PAGE_PITCH = 1080.0f;  // one page per screen width
// A page container: the cells' 800 units across (they stand on it from its left middle), as tall
// as its card. Its middle is LIST_Y above the screen's.
constexpr float PAGE_WIDTH = 800.0f, PAGE_HEIGHT = 1300.0f;
constexpr float LIST_Y = 100.0f;  // the card's top stays clear of the coin counter
constexpr float CARD_WIDTH = 900.0f;
constexpr float CELL_SIZE = 224.0f;
constexpr float FOOT_Y = -525.0f;  // the page's controls, from its middle
constexpr float MARKS_Y = LIST_Y - PAGE_HEIGHT * 0.5f - 60.0f;
const Color WASH = Color(SKY_TOP.r, SKY_TOP.g, SKY_TOP.b, 0.9f);

struct PageText {
  const char* heading;
  const char* how;
};
// How the skins of each page are won.
constexpr PageText PAGE_TEXTS[PAGE_MAX] = {
    {"BALL SKINS", "Draw a new ball with your coins"},     {"BALL SKINS", "Found on the scratch card"},
    {"BALL SKINS", "Collect a ball's points to win it"},   {"BLOCK SKINS", "Found on the scratch card"},
    {"BLOCK SKINS", "Collect a block's points to win it"},
};

struct Pictures {
  SpritePtr frameOpen, choice, roulette, markOn, markOff;
  std::array<SpritePtr, PAGE_MAX> frameCloses;
  SpritePtr buttonGreen, buttonOrange, buttonBlue, arrowL, arrowR, ring, coin, video, scratchOn, scratchOff;
};

Pictures LoadPictures(bool screenAssets) {
  const std::vector<SpritePtr> game = ScreenSprites(
      catalogue::GAME_UI_SHEET,
      {"skin_frame_open", "skin_choice", "skin_roulette", "page_mark_on", "page_mark_off", "skin_frame_close_0",
       "skin_frame_close_1", "skin_frame_close_2", "skin_frame_close_3", "skin_frame_close_4"},
      screenAssets, "Game07 skins");
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::UI_COMMON_SHEET,
                    {"button_green", "button_orange", "button_blue", "arrow_left", "arrow_right", "focus_ring",
                     "icon_coin", "icon_video", "icon_scratch_on", "icon_scratch_off"},
                    screenAssets, "Game07 skins");
  Pictures p;
  p.frameOpen = game[0], p.choice = game[1], p.roulette = game[2], p.markOn = game[3], p.markOff = game[4];
  for (int i = 0; i < PAGE_MAX; ++i) p.frameCloses[static_cast<size_t>(i)] = game[static_cast<size_t>(5 + i)];
  p.buttonGreen = ui[0], p.buttonOrange = ui[1], p.buttonBlue = ui[2], p.arrowL = ui[3], p.arrowR = ui[4];
  p.ring = ui[5], p.coin = ui[6], p.video = ui[7], p.scratchOn = ui[8], p.scratchOff = ui[9];
  return p;
}

// One cell: the frame (which pops) holding the icon and the marker, and below it the points label.
// The frame's picture and the icon come from the controller.
Prefab SkinSelBtnTemplate() {
  return Prefab("SkinSelBtn", [](Transform* parent) {
    RectTransform* root = CreateUiObject("SkinSelBtn", parent);
    root->Place({0, 0.5f}, {CELL_SIZE, CELL_SIZE}, {0, 0});
    GameObject* obj = &root->gameObject();
    // The cell itself takes the pointer (a clear area, which draws nothing), not its frame: the
    // frame pops out of its place now and then.
    obj->AddComponent<Image>()->SetColor(Color::Clear());
    auto* cell = obj->AddComponent<Game07SkinSelBtn>();
    RectTransform* frame = CreateUiObject("Frame", &root->transform());
    frame->Stretch();
    cell->_imageFrame = Picture(frame, nullptr);
    RectTransform* icon = Node("Icon", &frame->transform(), {0.5f, 0.5f}, {160, 160}, {0, 2});
    cell->_imageSkinIcon = Picture(icon, nullptr);
    cell->_imageSkinIcon->SetPreserveAspect(true);
    RectTransform* marker = CreateUiObject("Marker", &frame->transform());
    marker->Stretch();
    cell->_imageChoiceOrRoulette = Picture(marker, nullptr);
    Image* pill = Panel("PointBase", &root->transform(), {0.5f, 0.5f}, {150, 58}, {0, -150}, 29, INK);
    pill->SetRaycastTarget(false);
    Text* points = Label("TextUsePoint", &pill->transform(), "0/0", 42, Color::White(), TextAnchor::MiddleCenter);
    points->SetWrap(false);
    cell->_textUsePoint = points;
    auto* button = obj->AddComponent<Button>();
    button->SetTargetGraphic(cell->_imageFrame);
    Ref<Game07SkinSelBtn> ref(cell);
    button->onClick.AddListener([ref] {
      if (Game07SkinSelBtn* c = ref.get()) c->OnClick();
    });
    return obj;
  });
}

// A purchase button: what it does on the first line, and on the second the value (a price, the
// coins an advert gives, "WATCH") after its icon, or the cool time in its place. The icon is the
// value's child, so that showing or hiding the value takes the icon along; valueX places the value
// (a longer word sits further left).
struct BuyButton {
  Button* button;
  Text* value;
  Text* coolTime;
};
BuyButton MakeBuyButton(const char* name, Transform* page, float x, const char* caption, const SpritePtr& face,
                        Color color, const SpritePtr& icon, const char* value, float valueX = 70) {
  Button* b = CandyButton(name, page, {x, FOOT_Y}, {380, 150}, face, color, caption, 40);
  Transform* t = &b->transform();
  b->gameObject().GetComponentInChildren<Text>()->rectTransform()->Place({0.5f, 1}, {360, 60}, {0, -14}, {0.5f, 1});
  auto line = [t](const char* n, const char* text, TextAnchor align, Vec2 pos, float width) {
    RectTransform* rt = Node(n, t, {0.5f, 0}, {width, 70}, pos, {0.5f, 0});
    Text* label = Label("Text", &rt->transform(), text, 52, Color::White(), align);
    label->SetWrap(false);
    label->SetShadow(Color(0, 0, 0, 0.25f), {0, -4});
    return label;
  };
  Text* v = line("Value", value, TextAnchor::MiddleLeft, {valueX, 22}, 180);
  RectTransform* iconRt = Node("Icon", &v->transform(), {0, 0.5f}, {62, 62}, {-42, 0});
  Picture(iconRt, icon);
  Text* cool = line("CoolTime", "59:59", TextAnchor::MiddleCenter, {0, 22}, 360);
  return {b, v, cool};
}

// Calls `handler` of the live game scene on a click.
void Bind(Button* b, Game07Scene* s, void (Game07Scene::*handler)(int), int arg) {
  Ref<Game07Scene> ref(s);
  b->onClick.AddListener([ref, handler, arg] {
    if (Game07Scene* scene = ref.get()) (scene->*handler)(arg);
  });
}

// The foot of pages 0, 2 and 4: the coin-paid draw and the hourly free action, with their texts
// in place. The controller shows them while the page has a skin left, and fills their values.
void BuildPurchaseControls(Game07Scene* s, int page, Transform* p, const Pictures& pic) {
  if (page == 0) {
    BuyButton draw = MakeBuyButton(GAME07_BUTTON_SKIN_PAGE0_RANDOM_GET, p, -200, "DRAW A BALL", pic.buttonGreen, GREEN,
                                   pic.coin, "100");
    BuyButton free = MakeBuyButton(GAME07_BUTTON_SKIN_PAGE0_GET_COIN, p, 200, "FREE COINS", pic.buttonOrange, ACCENT,
                                   pic.video, "250");
    s->_btnSkinPage0RandomGet = draw.button;
    s->_textSkinPage0RandomGet = draw.value;
    s->_btnSkinPage0GetCoin = free.button;
    s->_textSkinPage0GetCoin = free.value;
    s->_textSkinPage0CoolTime = free.coolTime;
    draw.coolTime->gameObject().SetActive(false);
    Ref<Game07Scene> ref(s);
    draw.button->onClick.AddListener([ref] {
      if (Game07Scene* scene = ref.get()) scene->OnClickButtonSkinPage0RandomGet();
    });
    Bind(free.button, s, &Game07Scene::OnClickButtonSkinGetCoin_Free, page);
    for (Button* b : {draw.button, free.button}) b->gameObject().SetActive(false);
    return;
  }
  BuyButton coin = MakeBuyButton(page == 2 ? GAME07_BUTTON_SKIN_PAGE2_COIN : GAME07_BUTTON_SKIN_PAGE4_COIN, p, -200,
                                 "DRAW A POINT", pic.buttonGreen, GREEN, pic.coin, "100");
  BuyButton free = MakeBuyButton(page == 2 ? GAME07_BUTTON_SKIN_PAGE2_FREE : GAME07_BUTTON_SKIN_PAGE4_FREE, p, 200,
                                 "FREE POINT", pic.buttonOrange, ACCENT, pic.video, "WATCH", 40);
  coin.coolTime->gameObject().SetActive(false);
  (page == 2 ? s->_btnSkinPage2Coin : s->_btnSkinPage4Coin) = coin.button;
  (page == 2 ? s->_textSkinPage2Coin : s->_textSkinPage4Coin) = coin.value;
  (page == 2 ? s->_btnSkinPage2Free : s->_btnSkinPage4Free) = free.button;
  (page == 2 ? s->_gobjSkinPage2WatchAd : s->_gobjSkinPage4WatchAd) = &free.value->gameObject();
  (page == 2 ? s->_textSkinPage2CoolTime : s->_textSkinPage4CoolTime) = free.coolTime;
  Bind(coin.button, s, &Game07Scene::OnClickButtonSkinCoin, page);
  Bind(free.button, s, &Game07Scene::OnClickButtonSkinGetCoin_Free, page);
  for (Button* b : {coin.button, free.button}) b->gameObject().SetActive(false);
}

// The foot of pages 1 and 3: the scratch items held, toward the next scratch card.
void BuildScratchItems(Game07Scene* s, int page, Transform* p, const Pictures& pic) {
  Text* caption =
      Label("ScratchCaption", p, "Pick up 3 on the tower to scratch a card", 40, INK_SOFT, TextAnchor::MiddleCenter);
  caption->rectTransform()->Place({0.5f, 0.5f}, {820, 60}, {0, FOOT_Y + 62});
  auto& row = page == 1 ? s->_imageSkinBallPageScratchItems : s->_imageSkinBlockPageScratchItems;
  for (int k = 0; k < Game07Scene::SCRATCH_ITEM_MAX; ++k) {
    RectTransform* rt = Node(("ScratchItem" + std::to_string(k)).c_str(), p, {0.5f, 0.5f}, {110, 110},
                             {(static_cast<float>(k) - 1.0f) * 130.0f, FOOT_Y - 30});
    row[static_cast<size_t>(k)] = Picture(rt, pic.scratchOff);
  }
  s->_sprSkinSelScratchItemOn = pic.scratchOn;
  s->_sprSkinSelScratchItemOff = pic.scratchOff;
}

// Page i: its card, heading and foot; the controller adds the cells.
RectTransform* BuildPage(Game07Scene* s, int i, Transform* content, const Pictures& pic) {
  RectTransform* page = Node(("SkinPage" + std::to_string(i)).c_str(), content, {0, 0.5f}, {PAGE_WIDTH, PAGE_HEIGHT},
                             {(PAGE_PITCH - PAGE_WIDTH) * 0.5f + PAGE_PITCH * static_cast<float>(i), 0}, {0, 0.5f});
  Transform* p = &page->transform();
  Panel("Shadow", p, {0.5f, 0.5f}, {CARD_WIDTH, PAGE_HEIGHT}, {0, -12}, 56, Color(0, 0, 0, 0.14f))
      ->SetRaycastTarget(false);
  Panel("Card", p, {0.5f, 0.5f}, {CARD_WIDTH, PAGE_HEIGHT}, {0, 0}, 56, CARD)->SetRaycastTarget(false);
  Text* heading = Label("Heading", p, PAGE_TEXTS[i].heading, 66, INK, TextAnchor::MiddleCenter);
  heading->rectTransform()->Place({0.5f, 0.5f}, {820, 80}, {0, 592});
  heading->SetWrap(false);
  Text* how = Label("How", p, PAGE_TEXTS[i].how, 40, INK_SOFT, TextAnchor::MiddleCenter);
  how->rectTransform()->Place({0.5f, 0.5f}, {820, 56}, {0, 530});
  how->SetWrap(false);
  if (i % 2 == 0)
    BuildPurchaseControls(s, i, p, pic);
  else
    BuildScratchItems(s, i, p, pic);
  return page;
}

// An arrow beside the page marks: a click pages the list that way.
GameObject* PageArrow(Game07Scene* s, Transform* parent, bool left, const SpritePtr& sprite) {
  Button* b = PictureButton(left ? GAME07_SKIN_PAGE_ARROW_L : GAME07_SKIN_PAGE_ARROW_R, parent, {0.5f, 0.5f},
                            {110, 110}, {left ? -210.0f : 210.0f, MARKS_Y}, sprite);
  Ref<Game07Scene> ref(s);
  const int dir = left ? -1 : 1;
  b->onClick.AddListener([ref, dir] {
    if (Game07Scene* scene = ref.get()) scene->OnClickButtonSkinPageArrow(dir);
  });
  return &b->gameObject();
}

}  // namespace

void BuildGame07SkinLayer(Game07Scene* scene, Transform* menuRoot, bool screenAssets) {
  const Pictures pic = LoadPictures(screenAssets);
  scene->_sprSkinSelFrameOpen = pic.frameOpen;
  scene->_sprSkinSelFrameCloses = pic.frameCloses;
  scene->_sprSkinSelChoice = pic.choice;
  scene->_sprSkinSelRoulette = pic.roulette;
  scene->_sprSkinSelPageMarkOn = pic.markOn;
  scene->_sprSkinSelPageMarkOff = pic.markOff;
  // The icons at their full 64 texels: a cell shows one larger than that even in a small window.
  if (screenAssets) {
    const std::vector<std::string> names(catalogue::SKIN_MODEL_NAMES,
                                         catalogue::SKIN_MODEL_NAMES + Game07Scene::SKIN_MAX);
    scene->_sprSkinItemIcons = RepackSprites(catalogue::SKIN_ICON_SHEET, names, false, "Game07 skins");
  }
  scene->_prfbSkinSelBtn = SkinSelBtnTemplate();

  Image* layer = FullScreenMask(GAME07_SKIN_LAYER, menuRoot, WASH);
  scene->_gobjSkinLayer = &layer->gameObject();
  Transform* t = &layer->transform();
  Text* title = Label("Title", t, "SKINS", 96, Color::White(), TextAnchor::MiddleLeft);
  title->rectTransform()->Place({0.5f, 0.5f}, {480, 150}, {-280, 845});
  title->SetWrap(false);
  title->SetShadow(Color(INK.r, INK.g, INK.b, 0.6f), {0, -6});

  // The pages: a window one screen wide that takes the swipes and the wheel, clipping the pages
  // beside it (a wide window would show them).
  Image* view =
      Panel(GAME07_SKIN_PAGE_SEL_LIST, t, {0.5f, 0.5f}, {PAGE_PITCH, PAGE_HEIGHT + 40}, {0, LIST_Y}, 0, Color::Clear());
  view->gameObject().AddComponent<RectMask>();
  auto* list = view->gameObject().AddComponent<SnapScrollRectGroup::SnapScrollRect>();
  RectTransform* content = Node("SkinPageContent", &view->transform(), {0, 0.5f},
                                {PAGE_PITCH * static_cast<float>(PAGE_MAX), PAGE_HEIGHT}, {0, 0}, {0, 0.5f});
  list->SetContent(content);
  for (int i = 0; i < PAGE_MAX; ++i)
    scene->_rtSkinPages[static_cast<size_t>(i)] = BuildPage(scene, i, &content->transform(), pic);
  scene->_srSkinPageSel = list;

  // The page marks between the arrows, BACK below.
  for (int i = 0; i < PAGE_MAX; ++i) {
    RectTransform* mark = Node(("PageMark" + std::to_string(i)).c_str(), t, {0.5f, 0.5f}, {44, 44},
                               {(static_cast<float>(i) - 2.0f) * 52.0f, MARKS_Y});
    Image* image = Picture(mark, pic.markOff);
    if (!pic.markOff) image->SetRoundedRect(22, Color::White());
    scene->_imageSkinSelPageMarks[static_cast<size_t>(i)] = image;
  }
  scene->_gobjSkinPageArrowL = PageArrow(scene, t, true, pic.arrowL);
  scene->_gobjSkinPageArrowR = PageArrow(scene, t, false, pic.arrowR);
  Button* back =
      CandyButton(GAME07_BUTTON_SKIN_BACK, t, {0, MARKS_Y - 130}, {420, 124}, pic.buttonBlue, BLUE, "BACK", 60);
  back->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();
  scene->_skinSelBack = back;
  Ref<Game07Scene> ref(scene);
  back->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonSkinBack();
  });

  // Up/Down and Tab over the cells and buttons of the page in view (the controller gives the
  // order), Left/Right page.
  RectTransform* ring = FocusRing(GAME07_SKIN_FOCUS_RING, t, pic.ring, FOCUS);
  auto* focus = layer->gameObject().AddComponent<KeyFocusRingGroup::KeyFocusRing>();
  focus->SetRing(ring);
  focus->SetAxis(KeyFocusRingGroup::KeyFocusRing::Axis::Vertical);
  scene->_skinSelFocus = focus;
}

void BuildGame07NewGetSkinLayer(Game07Scene* scene, Transform* menuRoot, bool screenAssets) {
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"focus_ring", "button_green"}, screenAssets, "Game07 new skin");
  const SpritePtr rays = ScreenSprites(catalogue::GAME_UI_SHEET, {"glow_rays"}, screenAssets, "Game07 new skin")[0];
  const Dialog d = MakeDialog(GAME07_NEW_GET_SKIN_LAYER, menuRoot, {860, 1000}, {0, 60}, "NEW BALL UNLOCKED!");
  scene->_gobjNewGetSkinLayer = &d.mask->gameObject();
  d.card->SetColor(DIALOG_CARD);  // opaque: nothing of the skins below shows through
  scene->_textNewGetSkin = d.title;
  d.title->SetFontSize(66);
  d.title->SetWrap(false);
  Transform* c = &d.card->transform();
  RectTransform* glow = Node("Glow", c, {0.5f, 0.5f}, {640, 640}, {0, 50});
  Image* glowImage = Picture(glow, rays);
  if (!rays) glowImage->SetRoundedRect(320, Color(GOLD.r, GOLD.g, GOLD.b, 0.35f));
  RectTransform* icon = Node("Icon", c, {0.5f, 0.5f}, {400, 400}, {0, 50});
  scene->_imageNewGetSkinIcon = Picture(icon, nullptr);
  scene->_imageNewGetSkinIcon->SetPreserveAspect(true);
  Button* ok = CandyButton(GAME07_BUTTON_NEW_GET_SKIN_OK, c, {0, -360}, {420, 150}, ui[1], GREEN, "OK", 72);
  ok->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();
  Ref<Game07Scene> ref(scene);
  ok->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonNewGetSkinClose();
  });
  RectTransform* ring = FocusRing("FocusRing", c, ui[0], FOCUS);
  auto* focus = d.mask->gameObject().AddComponent<KeyFocusRingGroup::KeyFocusRing>();
  focus->SetButtons({ok}, 0);
  focus->SetRing(ring);
  focus->SetAxis(KeyFocusRingGroup::KeyFocusRing::Axis::Horizontal);
}

}  // namespace scenes
