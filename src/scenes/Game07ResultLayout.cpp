// The race's result screens: the "GOAL!" of the clear direction, the result window (the
// player's place, the five rows of places, the coins and experience won, the reward-video and
// scratch offers), the new-tower popup, the store-review prompt and the scratch card (the top
// prize, nine seals, the tickets held, the video, no-thanks and next buttons). Every button
// reports its index through the scene's button protocol (Game07Manager::BTN_IDX_...).
#include "scenes/Game07ResultLayout.h"

#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "race/Game07ResultPlayerFrame.h"
#include "race/Game07ScratchSelBtn.h"
#include "scenes/CommonStyle.h"
#include "ui/AndroidBackBtnClicker.h"
#include "ui/KeyFocusRing.h"
#include "ui/UIPopupCtrl.h"

namespace scenes {

using namespace platform;
using namespace scenes::style;
using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07ResultPlayerFrame;
using Game07SceneGroup::Game07Scene;
using Game07SceneGroup::Game07ScratchSelBtn;

namespace {

constexpr int ORDER_RESULT_CANVAS = 5;  // over the HUD (0), under the title's counters (10)
const Color GOLD = Color::Bytes(255, 196, 36);
const Color GOLD_DEEP = Color::Bytes(214, 120, 10);
const Color PINK = Color::Bytes(255, 79, 139);
const Color GREY_BUTTON = Color::Bytes(150, 158, 178);
const Color PRIZE_CARD = Color::Bytes(255, 251, 238);

// The sprites that the builders below share, so each sheet is asked for them once. LoadPictures
// fills this struct by position, so moving a member here means moving its value there as well. A
// member can be empty when the pictures are not loaded, and the builders that draw a shape instead
// test for that.
struct Pictures {
  SpritePtr focusRing;
  SpritePtr place1, sealLight, sealDark, peelLight, peelDark, framePlayer, frameOther;
  SpritePtr coin, exp, ticketOn, ticketOff;
};

// Loads the sprites and packs them in the member order of Pictures. The indices follow the name
// lists: "result_frame_player" is sixth in the first list, so it is game[5] and lands in
// framePlayer. A name added in the middle of a list shifts every index after it.
Pictures LoadPictures(bool screenAssets) {
  const std::vector<SpritePtr> game = ScreenSprites(
      catalogue::GAME_UI_SHEET,
      {"place_1", "seal_0", "seal_1", "seal_peel_0", "seal_peel_1", "result_frame_player", "result_frame_other"},
      screenAssets, "Game07 result");
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"icon_coin", "icon_exp", "icon_scratch_on", "icon_scratch_off"},
                    screenAssets, "Game07 result");
  const SpritePtr ring = ScreenSprites(catalogue::UI_COMMON_SHEET, {"focus_ring"}, screenAssets, "Game07 result")[0];
  return {ring, game[0], game[1], game[2], game[3], game[4], game[5], game[6], ui[0], ui[1], ui[2], ui[3]};
}

// A button that hides as one piece (its shadow with it): the returned object carries the Button,
// tints its face, and is what the manager shows and hides. It reports idx when clicked.
Button* ResultButton(const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& caption,
                     Color color, float fontSize, int idx) {
  // The named node is the root of the button, and the shadow and face are its children. Showing or
  // hiding this one object therefore takes all of them along.
  RectTransform* rt = Node(name, parent, anchor, size, pos);
  Image* hit = rt->gameObject().AddComponent<Image>();
  hit->SetColor(Color(1, 1, 1, 0));  // catches the pointer; the face below draws the button
  // The corner radius follows the height: a button 150 high gets 51, one 190 high gets 64.6. The
  // shadow is made before the face, with the same size and 10 units lower, so only its lower edge
  // shows.
  Panel("Shadow", &rt->transform(), {0.5f, 0.5f}, size, {0, -10}, size.y * 0.34f, Color(0, 0, 0, 0.16f))
      ->SetRaycastTarget(false);
  Image* face = Panel("Face", &rt->transform(), {0.5f, 0.5f}, size, {0, 0}, size.y * 0.34f, color);
  // The shadow and the face leave the pointer to the invisible image on the root, which is as
  // large as the whole button.
  face->SetRaycastTarget(false);
  Label("Caption", &face->transform(), caption, fontSize, Color::White(), TextAnchor::MiddleCenter)
      ->SetShadow(Color(0, 0, 0, 0.22f), {0, -4});
  Button* b = rt->gameObject().AddComponent<Button>();
  // The press and hover tints have to go to the face, since the image on the button's own object
  // is fully transparent and a tint on it would not be seen.
  b->SetTargetGraphic(face);
  // The listener holds only the number. It goes through a static method, so it keeps no pointer to
  // a scene that might be gone when the click comes.
  b->onClick.AddListener([idx] { Game07Scene::OnClickButtonIdx(idx); });
  return b;
}

// Keys and the pad for a group of buttons: Tab or the arrows move a ring among them, Enter, Space
// or the pad's A press the one in it. The ring lives under `holder`, which carries the focus and
// hides it with itself.
void KeyButtons(GameObject* holder, const std::vector<Button*>& buttons, int first, const SpritePtr& ringSprite) {
  RectTransform* ring = FocusRing("FocusRing", &holder->transform(), ringSprite, GOLD);
  auto* focus = holder->AddComponent<KeyFocusRingGroup::KeyFocusRing>();
  // `first` is an index into `buttons`, counted from 0, and says where the ring starts.
  focus->SetButtons(buttons, first);
  focus->SetRing(ring);
  focus->SetAxis(KeyFocusRingGroup::KeyFocusRing::Axis::Horizontal);
}

// The back key (Escape, the pad's B) presses this button while it shows.
void BackKeyPresses(Button* b) { b->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>(); }

// An icon with a number beside it, on a pill: the coins or the experience won.
Text* RewardPill(const char* name, Transform* parent, Vec2 pos, const SpritePtr& icon, Color fallback) {
  // A radius of 65 is half the height of 130, which makes the ends of the pill fully round.
  Image* pill = Panel(name, parent, {0.5f, 1}, {380, 130}, pos, 65, Color::Bytes(236, 242, 252));
  pill->SetRaycastTarget(false);
  RectTransform* ic = Node("Icon", &pill->transform(), {0, 0.5f}, {110, 110}, {80, 0});
  Image* image = Picture(ic, icon);
  image->SetPreserveAspect(true);
  // Without a sprite the icon becomes a disc in the fallback colour, since 55 is half of its 110
  // units.
  if (!icon) image->SetRoundedRect(55, fallback);
  // The amount is pinned by its left edge, 150 units into the pill, so a longer number grows to
  // the right and stays clear of the icon. Wrapping is off to keep it on one line.
  RectTransform* at = Node("Amount", &pill->transform(), {0, 0.5f}, {240, 130}, {150, 0}, {0, 0.5f});
  Text* t = Label("Text", &at->transform(), "+0", 84, INK, TextAnchor::MiddleLeft);
  t->SetWrap(false);
  // The caller keeps the returned text, as that is the part that changes; "+0" is just the
  // starting value.
  return t;
}

// Puts the caption under the manager's camera effect object instead of the result canvas, so it
// shows and hides with that object. The object has to be set on the manager before the layers are
// built; if it is null the caption is left out and the other screens are still built.
void BuildClearCaption(Game07Manager* m) {
  if (!m->_gobjCameraScreenEfct) return;
  RectTransform* node =
      Node(GAME07_CLEAR_CAPTION, &m->_gobjCameraScreenEfct->transform(), {0.5f, 0.5f}, {1000, 260}, {0, 520});
  Text* t = Label("Text", &node->transform(), "GOAL!", 220, GOLD, TextAnchor::MiddleCenter);
  t->SetWrap(false);
  t->SetOutline(GOLD_DEEP, 10.0f);
  t->SetShadow(Color(0, 0, 0, 0.25f), {0, -10});
}

// Builds the window from top to bottom and hands the manager each part that changes later. Both
// headings and all three offer buttons are created here, although they share space; the stored
// pointers are what lets the manager pick among them.
void BuildResultWindow(Game07Manager* m, Transform* root, const Pictures& pic) {
  const SpritePtr& ringSprite = pic.focusRing;
  Image* mask = FullScreenMask(GAME07_RESULT_LAYER, root, Color(0.05f, 0.08f, 0.16f, 0.35f));
  // The mask is the parent of the shadow and the card, so this one object stands for the whole
  // screen.
  m->_gobjResultLayer = &mask->gameObject();
  // Same size as the card and 14 units lower (-114 against -100), so it shows as a strip under the
  // card.
  Panel("Shadow", &mask->transform(), {0.5f, 0.5f}, {940, 1380}, {0, -114}, 56, Color(0, 0, 0, 0.18f))
      ->SetRaycastTarget(false);
  Image* card = Panel("ResultWnd", &mask->transform(), {0.5f, 0.5f}, {940, 1380}, {0, -100}, 56, CARD);
  Transform* c = &card->transform();

  // First place: the gold medal and the cheer.
  RectTransform* first = Node(GAME07_RESULT_RANK_1ST, c, {0.5f, 1}, {900, 250}, {0, -150});
  // This heading and the one for the other places have the same size and position, so only one of
  // them should be active at a time.
  m->_gobjRsltRank1st = &first->gameObject();
  Image* burst =
      Panel("Burst", &first->transform(), {0.5f, 0.5f}, {880, 230}, {0, 0}, 115, Color::Bytes(255, 236, 160));
  burst->SetRaycastTarget(false);
  RectTransform* medal = Node("Medal", &first->transform(), {0.5f, 0.5f}, {230, 230}, {-270, 0});
  Image* medalImage = Picture(medal, pic.place1);
  medalImage->SetPreserveAspect(true);
  if (!pic.place1) medalImage->SetRoundedRect(115, GOLD);
  RectTransform* cheer = Node("Cheer", &first->transform(), {0.5f, 0.5f}, {560, 220}, {110, 0});
  Text* win = Label("Text", &cheer->transform(), "YOU WIN!", 124, GOLD, TextAnchor::MiddleCenter);
  win->SetWrap(false);
  win->SetOutline(GOLD_DEEP, 8.0f);

  // Places 2-5: the number, its suffix and "PLACE".
  RectTransform* wnd = Node(GAME07_RESULT_RANK_WND, c, {0.5f, 1}, {900, 250}, {0, -150});
  m->_gobjRsltRankWnd = &wnd->gameObject();
  // The number is pinned by its right edge at -150 and the suffix by its left edge at -146. The
  // two stay 4 units apart whatever the width of the digit.
  RectTransform* num = Node("Rank", &wnd->transform(), {0.5f, 0.5f}, {200, 240}, {-150, 0}, {1, 0.5f});
  m->_textRsltRank = Label("Text", &num->transform(), "2", 200, BLUE, TextAnchor::MiddleRight);
  m->_textRsltRank->SetWrap(false);
  m->_textRsltRank->SetOutline(Color::White(), 6.0f);
  // Raised by 40 so that the suffix sits high beside the number. It starts at -146 and is 130
  // wide, so it ends at -16, just before the word that starts at 0.
  RectTransform* ord = Node("Ordinal", &wnd->transform(), {0.5f, 0.5f}, {130, 120}, {-146, 40}, {0, 0.5f});
  m->_textRsltOrdinal = Label("Text", &ord->transform(), "nd", 84, BLUE, TextAnchor::MiddleLeft);
  m->_textRsltOrdinal->SetWrap(false);
  RectTransform* word = Node("Place", &wnd->transform(), {0.5f, 0.5f}, {420, 160}, {0, -20}, {0, 0.5f});
  Text* placeWord = Label("Text", &word->transform(), "PLACE", 110, INK, TextAnchor::MiddleLeft);
  placeWord->SetWrap(false);

  // The five rows of places.
  for (int row = 0; row < Game07Manager::BALL_MAX; ++row) {
    // Rows are pinned by their top edge, 120 apart and 108 high, which leaves gaps of 12. Row 0
    // starts 310 below the top of the card; row 4 starts at 790 and ends at 898. A further row
    // would run into the winnings at 975.
    Image* frame = Panel(("ResultPlayerFrame" + std::to_string(row)).c_str(), c, {0.5f, 1}, {840, 108},
                         {0, -310.0f - 120.0f * static_cast<float>(row)}, 30, Color::Bytes(62, 85, 128), {0.5f, 1});
    frame->SetRaycastTarget(false);
    // White leaves the colours of the frame picture as they are, and slicing keeps its corners
    // from stretching over the wide row. Without pictures the row stays a plain dark blue panel.
    // The sprite itself is not set here: the manager receives both versions after the loop.
    if (pic.framePlayer) {
      frame->SetColor(Color::White());
      frame->SetType(Image::Type::Sliced);
    }
    auto* f = frame->gameObject().AddComponent<Game07ResultPlayerFrame>();
    f->_imageFrame = frame;
    Transform* t = &frame->transform();
    RectTransform* rank = Node("Rank", t, {0, 0.5f}, {110, 110}, {70, 0});
    f->_textRank = Label("Text", &rank->transform(), "1", 72, Color::White(), TextAnchor::MiddleCenter);
    f->_textRank->SetWrap(false);
    f->_textRank->SetShadow(Color(0, 0, 0, 0.3f), {0, -4});
    RectTransform* icon = Node("SkinIcon", t, {0, 0.5f}, {96, 96}, {190, 0});
    // The icon and the name start empty, because they depend on who finished in this row.
    f->_imageSkinIcon = Picture(icon, nullptr);
    f->_imageSkinIcon->SetPreserveAspect(true);
    RectTransform* name = Node("Name", t, {0, 0.5f}, {560, 110}, {260, 0}, {0, 0.5f});
    f->_textName = Label("Text", &name->transform(), "", 60, Color::White(), TextAnchor::MiddleLeft);
    f->_textName->SetWrap(false);
    f->_textName->SetShadow(Color(0, 0, 0, 0.3f), {0, -3});
    // The array index is the row counted from the top, so entry 0 is the uppermost row.
    m->_resultPlayerFrames[static_cast<size_t>(row)] = f;
  }
  m->_sprResultPlayerFramePlayer = pic.framePlayer;
  m->_sprResultPlayerFrameNonPlayer = pic.frameOther;

  // The winnings.
  m->_textRsltGetCoin = RewardPill("RsltGetCoin", c, {-200, -975}, pic.coin, GOLD);
  m->_textRsltGetExp = RewardPill("RsltGetExp", c, {200, -975}, pic.exp, Color::Bytes(120, 200, 255));

  // The offers, one after the other in the same place.
  Button* reward = ResultButton(GAME07_BUTTON_RESULT_REWARD, c, {0.5f, 0}, {0, 230}, {760, 170},
                                "WATCH A VIDEO: COINS x5", ACCENT, 54, Game07Manager::BTN_IDX_REWARD);
  Button* noThanks = ResultButton(GAME07_BUTTON_RESULT_NO_THANKS, c, {0.5f, 0}, {0, 80}, {420, 110}, "NO THANKS",
                                  GREY_BUTTON, 50, Game07Manager::BTN_IDX_NO_THANKS);
  // This button overlaps both the reward button and its NO THANKS, so it must not show together
  // with them.
  Button* scratch = ResultButton(GAME07_BUTTON_RESULT_SCRATCH, c, {0.5f, 0}, {0, 180}, {760, 190}, "SCRATCH CARD!",
                                 PINK, 72, Game07Manager::BTN_IDX_SCRATCH);
  BackKeyPresses(noThanks);
  // The focus for the pair lives on the reward button. Hiding that button also takes the ring away
  // from NO THANKS, whose back key is separate and sits on its own object.
  KeyButtons(&reward->gameObject(), {reward, noThanks}, 0, ringSprite);
  // A single button still gets a focus of its own, so that Enter or the pad can press it once the
  // other two are hidden.
  KeyButtons(&scratch->gameObject(), {scratch}, 0, ringSprite);
  m->_gobjRsltRewardBtn = &reward->gameObject();
  m->_gobjRsltNoThanksBtn = &noThanks->gameObject();
  m->_gobjRsltScratchBtn = &scratch->gameObject();
}

// Builds a popup with no buttons, so unlike the other layers it reports no index. The layer object
// carries the UIPopupCtrl and is the one the manager holds.
void BuildOpenStagePopup(Game07Manager* m, Transform* root) {
  RectTransform* layer = CreateUiObject(GAME07_OPEN_STAGE_LAYER, root);
  layer->Stretch();
  layer->gameObject().AddComponent<UIPopupCtrlGroup::UIPopupCtrl>();
  m->_gobjOpenStageLayer = &layer->gameObject();
  Panel("Shadow", &layer->transform(), {0.5f, 0.5f}, {720, 920}, {0, 46}, 56, Color(0, 0, 0, 0.22f))
      ->SetRaycastTarget(false);
  Image* card =
      Panel("OpenStageWnd", &layer->transform(), {0.5f, 0.5f}, {720, 920}, {0, 60}, 56, Color::Bytes(255, 248, 224));
  // Neither the card nor its shadow stops the pointer.
  card->SetRaycastTarget(false);
  Transform* c = &card->transform();
  RectTransform* head = Node("Heading", c, {0.5f, 1}, {680, 130}, {0, -90});
  Text* t = Label("Text", &head->transform(), "NEW TOWER!", 100, GOLD, TextAnchor::MiddleCenter);
  t->SetWrap(false);
  t->SetOutline(GOLD_DEEP, 7.0f);
  RectTransform* tower = Node("Tower", c, {0.5f, 0.5f}, {240, 600}, {0, -40});
  // Left empty, as the tower is known only when one opens. Pictures of other proportions are
  // fitted inside the 240 by 600 box without distortion.
  m->_imageOpenStageTower = Picture(tower, nullptr);
  m->_imageOpenStageTower->SetPreserveAspect(true);
  RectTransform* foot = Node("Caption", c, {0.5f, 0}, {680, 90}, {0, 60});
  Label("Text", &foot->transform(), "Play it from the title", 48, INK_SOFT, TextAnchor::MiddleCenter);
}

// Uses the shared dialog, with its two answers side by side: centres 400 apart, each 360 wide, so
// a gap of 40.
void BuildReviewDlg(Game07Manager* m, Transform* root, const SpritePtr& ringSprite) {
  const Dialog d = MakeDialog(GAME07_REVIEW_DLG_LAYER, root, {900, 680}, {0, 60}, "Enjoying Ballspire?");
  m->_gobjReviewDlgLayer = &d.mask->gameObject();
  DialogMessage(d, "A review in the store helps us make more towers.");
  Transform* c = &d.card->transform();
  Button* review = ResultButton(GAME07_BUTTON_REVIEW, c, {0.5f, 0}, {-200, 130}, {360, 150}, "REVIEW", GREEN, 64,
                                Game07Manager::BTN_IDX_REVIEW);
  Button* notNow = ResultButton(GAME07_BUTTON_REVIEW_NOT_NOW, c, {0.5f, 0}, {200, 130}, {360, 150}, "NOT NOW", BLUE, 64,
                                Game07Manager::BTN_IDX_NOT_NOW);
  BackKeyPresses(notNow);
  KeyButtons(&d.mask->gameObject(), {review, notNow}, 1, ringSprite);  // the answer that asks nothing first
}

// One prize of the card: its icon and amount on a pale card, the seal over it (the button), and
// the peeled seal that curls off as it opens.
Game07ScratchSelBtn* ScratchPrize(const std::string& name, Transform* parent, Vec2 pos, float size, int idx) {
  // Every measure is a share of `size`, so the same code serves the large prize (230) and the nine
  // others (250). At 250 the icon is 140 wide and raised by 25, and the count's pill is 130 by 50.
  // The parts are made from the back to the front: base, icon, count, seal, peeled seal. Changing
  // that order would let the prize show over its seal.
  RectTransform* rt = Node(name.c_str(), parent, {0.5f, 0.5f}, {size, size}, pos);
  auto* prize = rt->gameObject().AddComponent<Game07ScratchSelBtn>();
  // The nine prizes of the grid carry 0 to 8, the top prize -1.
  prize->_idx = idx;
  Panel("Base", &rt->transform(), {0.5f, 0.5f}, {size, size}, {0, 0}, size * 0.16f, PRIZE_CARD)
      ->SetRaycastTarget(false);
  RectTransform* icon = Node("Icon", &rt->transform(), {0.5f, 0.5f}, {size * 0.56f, size * 0.56f}, {0, size * 0.1f});
  // No sprite yet: the icon and the count depend on the prize behind the seal.
  prize->_imageIcon = Picture(icon, nullptr);
  prize->_imageIcon->SetPreserveAspect(true);
  prize->_imageCountBase = Panel("CountBase", &rt->transform(), {0.5f, 0.5f}, {size * 0.52f, size * 0.2f},
                                 {0, -size * 0.25f}, size * 0.1f, INK);
  prize->_imageCountBase->SetRaycastTarget(false);
  prize->_textCount =
      Label("Count", &prize->_imageCountBase->transform(), "0", size * 0.17f, Color::White(), TextAnchor::MiddleCenter);
  prize->_textCount->SetWrap(false);
  // The index is part of the name, so each seal can be told apart by name. The seal covers the
  // full size of the prize, and it is the part that takes the click.
  RectTransform* seal =
      Node((GAME07_SCRATCH_SEAL + std::to_string(idx)).c_str(), &rt->transform(), {0.5f, 0.5f}, {size, size}, {0, 0});
  prize->_imageBtnSeal = seal->gameObject().AddComponent<Image>();
  prize->_imageBtnSeal->SetPreserveAspect(true);
  prize->_btnSeal = seal->gameObject().AddComponent<Button>();
  // A seal that cannot be tapped yet (sliding in, another opening) stays a seal: opaque.
  ColorBlock tints = prize->_btnSeal->colors();
  // With an alpha below 1 the icon and count under a disabled seal would show through and give the
  // prize away. The tints of the other states keep their values.
  tints.disabled = Color(0.9f, 0.9f, 0.9f, 1.0f);
  // `tints` is a copy, so the change has no effect until it is set back on the button.
  prize->_btnSeal->SetColors(tints);
  // The click goes through a Ref that is checked first, so a click after the prize has been
  // destroyed does nothing.
  Ref<Game07ScratchSelBtn> ref(prize);
  prize->_btnSeal->onClick.AddListener([ref] {
    if (Game07ScratchSelBtn* p = ref.get()) p->OnClickButton();
  });
  // Hung from the top right corner: at size 250 it is 150 square and its position is 45 units in
  // from both edges.
  RectTransform* peel =
      Node("PeelOff", &rt->transform(), {1, 1}, {size * 0.6f, size * 0.6f}, {-size * 0.18f, -size * 0.18f});
  peel->transform().SetLocalEulerAngles(Vec3(0, 0, -20));
  // Starts with alpha 0, so it stays invisible until the opening seal raises it.
  prize->_imagePeelOffSeal = Picture(peel, nullptr, Color(1, 1, 1, 0));
  prize->_imagePeelOffSeal->SetPreserveAspect(true);
  return prize;
}

// Builds the card and fills the manager's arrays of tickets and prizes. The key focus at the end
// reads those arrays and the button pointers, so it has to come after they are set.
void BuildScratchCard(Game07Manager* m, Transform* root, const Pictures& pic) {
  Image* mask = FullScreenMask(GAME07_SCRATCH_LAYER, root, DIM);
  m->_gobjScratchLayer = &mask->gameObject();
  RectTransform* wnd = Node(GAME07_SCRATCH_WND, &mask->transform(), {0.5f, 0.5f}, {1000, 1300}, {0, 122});
  // The manager gets the window apart from the mask, so the window can move while the dimmed
  // background stays still.
  m->_transScrtSelectWnd = &wnd->transform();
  Panel("Shadow", &wnd->transform(), {0.5f, 0.5f}, {1000, 1300}, {0, -14}, 60, Color(0, 0, 0, 0.2f))
      ->SetRaycastTarget(false);
  Image* card = Panel("Card", &wnd->transform(), {0.5f, 0.5f}, {1000, 1300}, {0, 0}, 60, Color::Bytes(255, 236, 246));
  Transform* c = &card->transform();
  Panel("Band", c, {0.5f, 1}, {1000, 300}, {0, 0}, 60, PINK, {0.5f, 1})->SetRaycastTarget(false);
  RectTransform* head = Node("Heading", c, {0, 1}, {560, 120}, {50, -30}, {0, 1});
  Text* title = Label("Text", &head->transform(), "SCRATCH CARD", 76, Color::White(), TextAnchor::MiddleLeft);
  title->SetWrap(false);
  title->SetShadow(Color(0, 0, 0, 0.25f), {0, -5});
  RectTransform* top = Node("TopPrizeCaption", c, {0, 1}, {560, 90}, {50, -160}, {0, 1});
  Label("Text", &top->transform(), "Top prize: a new skin!", 50, Color::White(), TextAnchor::MiddleLeft)
      ->SetWrap(false);
  // The -1 keeps it out of the range of the grid's indices. It is also left out of the key focus
  // list below.
  m->_scrtSelBtnBigWin = ScratchPrize("ScrtBigWin", c, {330, 490}, 230, -1);

  // The tickets held: one seal each.
  for (int i = 0; i < Game07Scene::SCRATCH_ITEM_MAX; ++i) {
    // Tickets are 100 apart and 84 wide, so 16 units lie between them: ticket 0 is at 92, ticket 2
    // at 292.
    RectTransform* t = Node(("ScrtScratchItem" + std::to_string(i)).c_str(), c, {0, 1}, {84, 84},
                            {92.0f + 100.0f * static_cast<float>(i), -262});
    // All tickets start as not held; the manager has both pictures to switch them.
    Image* image = Picture(t, pic.ticketOff);
    image->SetPreserveAspect(true);
    m->_imageScrtScratchItems[static_cast<size_t>(i)] = image;
  }
  m->_sprScrtScratchItemOn = pic.ticketOn;
  m->_sprScrtScratchItemOff = pic.ticketOff;

  // The nine prizes, three by three.
  for (int i = 0; i < Game07Manager::SCRT_SELECT_MAX; ++i) {
    // The column is i % 3 and the row is i / 3 in whole numbers, so the division must happen
    // before the cast. Prize 5 is column 2, row 1: x = 280, y = 200 - 270 = -70. At a size of 250
    // this leaves gaps of 30 across and 20 down.
    const float x = (static_cast<float>(i % 3) - 1.0f) * 280.0f;
    const float y = 200.0f - static_cast<float>(i / 3) * 270.0f;
    // The same i is the slot in the array and the index the prize carries, so the two must stay
    // equal.
    m->_scrtSelBtns[static_cast<size_t>(i)] = ScratchPrize("ScrtSel" + std::to_string(i), c, {x, y}, 250, i);
  }
  m->_sprScrtOpenCoin = pic.coin;
  m->_sprScrtOpenExp = pic.exp;
  // Both lists run light, then dark, so one index gives a seal and the peeled picture that matches
  // it.
  m->_sprScrtBtnSeals = {pic.sealLight, pic.sealDark};
  m->_sprScrtPeelOffSeals = {pic.peelLight, pic.peelDark};

  m->_btnScrtItem = ResultButton(GAME07_BUTTON_SCRATCH_ITEM, c, {0.5f, 0}, {-190, 90}, {520, 150}, "VIDEO: +3 TICKETS",
                                 GREEN, 52, Game07Manager::BTN_IDX_ITEM);
  // Reports the same index as NO THANKS in the result window, so whoever handles it has to know
  // which screen is up.
  m->_btnScrtNoThanks = ResultButton(GAME07_BUTTON_SCRATCH_NO_THANKS, c, {0.5f, 0}, {290, 90}, {340, 150}, "NO THANKS",
                                     GREY_BUTTON, 50, Game07Manager::BTN_IDX_NO_THANKS);
  // Lies across both buttons above, so it is meant to take their place and not to stand beside
  // them.
  Button* next = ResultButton(GAME07_BUTTON_SCRATCH_NEXT, c, {0.5f, 0}, {0, 90}, {520, 150}, "NEXT", BLUE, 70,
                              Game07Manager::BTN_IDX_NEXT);
  m->_gobjScrtNextBtn = &next->gameObject();
  // NO THANKS and NEXT each answer the back key, which works because they are not meant to show at
  // once.
  BackKeyPresses(m->_btnScrtNoThanks);
  BackKeyPresses(next);
  // Keys go round the seals, then the buttons under them.
  std::vector<Button*> keyed;
  // Seals come first in index order, so positions 0 to 8 are the grid; the video button is 9, NO
  // THANKS 10 and NEXT 11. The focus starts on the first seal.
  for (Game07ScratchSelBtn* prize : m->_scrtSelBtns) keyed.push_back(prize->_btnSeal);
  for (Button* b : {m->_btnScrtItem, m->_btnScrtNoThanks, next}) keyed.push_back(b);
  KeyButtons(&mask->gameObject(), keyed, 0, pic.focusRing);
}

}  // namespace

// Creates the canvas and runs the builders, which store their objects in `manager`; it must not be
// null and needs its camera effect object already if the caption is wanted. The order of the calls
// is the order of the layers under the canvas, with later ones in front: the window, the new tower
// popup, the scratch card, then the review dialog. The caption is not part of the returned canvas.
Canvas* BuildGame07ResultLayers(Game07Manager* manager, Game07Scene* scene, bool screenAssets) {
  (void)scene;
  const Pictures pic = LoadPictures(screenAssets);
  Canvas* canvas = CreateCanvas(GAME07_RESULT_CANVAS, ORDER_RESULT_CANVAS);
  Transform* root = &canvas->transform();
  BuildClearCaption(manager);
  BuildResultWindow(manager, root, pic);
  BuildOpenStagePopup(manager, root);
  BuildScratchCard(manager, root, pic);
  BuildReviewDlg(manager, root, pic.focusRing);
  return canvas;
}

}  // namespace scenes
