#include "scenes/Game07TitleLayout.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "scenes/CommonStyle.h"
#include "ui/KeyFocusRing.h"
#include "ui/ScaleRepeater.h"
#include "ui/SnapScrollRect.h"
#include "ui/StrLenLimiter.h"
#include "ui/UIColorFader.h"

namespace scenes {
namespace {
using namespace platform;
using namespace scenes::style;
using namespace Game07SceneGroup;
using LocalUserDataGroup::LocalUserData;

constexpr int STAGE_MAX = Game07Scene::STAGE_MAX;
constexpr float PAGE_PITCH = 1080.0f;  // one page per screen width
// The tower select: the band between the rank bar and Play, where a swipe pages the towers.
constexpr float LIST_Y = 200.0f, LIST_HEIGHT = 1080.0f;
constexpr float SIDE_Y = 110.0f;  // the side frames' middle
// The tower's name on its page, below the player's name field.
constexpr float NAME_ROW_Y = 370.0f;

// The title's sky by scroll position, a soft tint of each tower's own colour.
Gradient TitleBackground() {
  return Gradient({{Color::Bytes(140, 200, 255), 0.0f},
                   {Color::Bytes(150, 226, 178), 0.25f},
                   {Color::Bytes(255, 206, 150), 0.5f},
                   {Color::Bytes(204, 178, 255), 0.75f},
                   {Color::Bytes(255, 178, 194), 1.0f}},
                  {{1.0f, 0.0f}, {1.0f, 1.0f}});
}

// The five packaged tower models side by side along x, tower k at k pitches; the controller sets
// their heights and texture tiling from their floors. Without screen assets, empty objects.
void BuildTowers(Game07Scene* scene, bool screenAssets) {
  GameObject* root = GameObject::Create("TitleTowers");
  for (int k = 0; k < STAGE_MAX; ++k) {
    const std::string path = catalogue::TitleTowerModel(k);
    GameObject* tower = nullptr;
    if (screenAssets) {
      if (auto model = Assets::LoadObjectTemplate(path)) tower = model->Instantiate(&root->transform());
      if (!tower) Log::Warning("Game07: title tower model " + path + " is missing; the tower is invisible");
    }
    if (!tower) tower = GameObject::Create("TitleTower" + std::to_string(k), &root->transform());
    tower->transform().SetLocalPosition(Vec3(static_cast<float>(k) * GAME07_TITLE_TOWER_PITCH, 0.0f, 0.0f));
    scene->_trTowers[static_cast<size_t>(k)] = &tower->transform();
    // The body is the textured part (the top is plain).
    std::vector<MeshRenderer*> renderers;
    tower->GetComponentsInChildren(renderers);
    for (MeshRenderer* r : renderers)
      if (r->material() && r->material()->mainTexture()) {
        scene->_mtrlTowers[static_cast<size_t>(k)] = r->material();
        break;
      }
  }
}

// A page label fading with its distance from the middle of the list.
template <class G>
G* Fading(G* g, Transform* listBase) {
  auto* f = g->gameObject().template AddComponent<UIColorFaderGroup::UIColorFader>();
  f->SetBase(listBase);
  f->SetFadeX(PAGE_PITCH);
  if constexpr (std::is_same_v<G, Image>) f->SetImage(g);
  if constexpr (std::is_same_v<G, Text>) f->SetText(g);
  return g;
}

// The rank badge and the experience bar, top left (clear of the race's place medal and height
// track, since the layer stays up during a race for the rewards that fly into it).
void BuildExpLayer(Game07Scene* scene, Transform* root, const SpritePtr& expIcon) {
  RectTransform* layer = CreateUiObject(GAME07_EXP_LAYER, root);
  layer->Stretch();
  scene->_gobjExpLayer = &layer->gameObject();
  Panel("Shadow", &layer->transform(), {0, 1}, {540, 150}, {36, -50}, 48, Color(0, 0, 0, 0.12f), {0, 1})
      ->SetRaycastTarget(false);
  Image* card = Panel("RankCard", &layer->transform(), {0, 1}, {540, 150}, {36, -40}, 48, CARD, {0, 1});
  card->SetRaycastTarget(false);
  Transform* c = &card->transform();
  RectTransform* icon = Node("IconExp", c, {0, 0.5f}, {116, 116}, {84, 0});
  Image* iconImage = Picture(icon, expIcon, expIcon ? Color::White() : Color::Bytes(53, 176, 255));
  if (!expIcon) iconImage->SetRoundedRect(58, Color::Bytes(53, 176, 255));
  Text* rank = Label("TextRank", c, "RANK 1", 58, INK, TextAnchor::MiddleLeft);
  rank->rectTransform()->Place({0, 1}, {340, 70}, {160, -18}, {0, 1});
  rank->SetWrap(false);
  scene->_textRank = rank;
  Image* track = Panel("ExpTrack", c, {0, 0}, {340, 32}, {160, 28}, 16, Color(INK.r, INK.g, INK.b, 0.14f), {0, 0});
  track->SetRaycastTarget(false);
  Image* fill = Panel("ExpBar", &track->transform(), {0, 0.5f}, {340, 32}, {0, 0}, 16, GOLD, {0, 0.5f});
  fill->SetRaycastTarget(false);
  scene->_rtExp = fill->rectTransform();
}

// One page of the tower select: the tower's name and floors at the top, and, while it is
// locked, the rank it needs.
void BuildStagePage(Game07Scene* scene, int k, Transform* content, Transform* listBase, const SpritePtr& lock) {
  const std::string id = std::to_string(k);
  RectTransform* page = Node(("StagePage" + id).c_str(), content, {0, 0.5f}, {PAGE_PITCH, LIST_HEIGHT},
                             {PAGE_PITCH * 0.5f + PAGE_PITCH * static_cast<float>(k), 0});
  Transform* p = &page->transform();
  RectTransform* nameRow = Node("NameRow", p, {0.5f, 0.5f}, {900, 150}, {0, NAME_ROW_Y});
  Text* name = Fading(Label("TowerName", &nameRow->transform(), "TOWER " + std::to_string(k + 1), 124, Color::White(),
                            TextAnchor::MiddleCenter),
                      listBase);
  name->SetWrap(false);
  name->SetShadow(Color(INK.r, INK.g, INK.b, 0.85f), {0, -8});
  Image* floorsPill = Fading(
      Panel("FloorsPill", p, {0.5f, 0.5f}, {330, 76}, {0, NAME_ROW_Y - 110}, 38, Color(INK.r, INK.g, INK.b, 0.55f)),
      listBase);
  floorsPill->SetRaycastTarget(false);
  Text* floors =
      Fading(Label("TowerFloors", &floorsPill->transform(), std::to_string(Game07Manager::GetFloorMax(k)) + " FLOORS",
                   46, Color::White(), TextAnchor::MiddleCenter),
             listBase);
  floors->SetWrap(false);

  // Shown by the controller only while the tower is locked.
  Image* card = Fading(
      Panel(("Lock" + id).c_str(), p, {0.5f, 0.5f}, {660, 400}, {0, -110}, 56, Color(INK.r, INK.g, INK.b, 0.86f)),
      listBase);
  card->SetRaycastTarget(false);
  Transform* c = &card->transform();
  Image* badge = Fading(Panel("LockBadge", c, {0.5f, 1}, {132, 132}, {0, 0}, 66, GOLD), listBase);
  badge->SetRaycastTarget(false);
  RectTransform* padlock = Node("Padlock", &badge->transform(), {0.5f, 0.5f}, {88, 88}, {0, 2});
  Image* padlockImage = Fading(Picture(padlock, lock, INK), listBase);
  if (!lock) padlockImage->SetColor(Color(0, 0, 0, 0));
  Text* text = Fading(Label("TextUnlock", c, "", 60, Color::White(), TextAnchor::MiddleCenter), listBase);
  text->rectTransform()->Place({0.5f, 0.5f}, {620, 260}, {0, -40});
  text->SetLineSpacing(1.05f);
  scene->_textUnlockTowers[static_cast<size_t>(k)] = text;
}

// An edge of the screen: the frame with the two cross-fading pictures of the neighbouring
// towers, and the page arrow below it (a click pages the list, as a swipe would).
void BuildSide(Game07Scene* scene, Transform* root, bool left, const SpritePtr& frame, const SpritePtr& arrow) {
  const float x = left ? 84.0f : -84.0f;
  const Vec2 anchor(left ? 0.0f : 1.0f, 0.5f);
  RectTransform* rt = Node(left ? "SideFrameL" : "SideFrameR", root, anchor, {136, 380}, {x, SIDE_Y});
  Image* frameImage = Picture(rt, frame);
  if (frame)
    frameImage->SetType(Image::Type::Sliced);
  else
    frameImage->SetRoundedRect(40, Color(1, 1, 1, 0.4f));
  Image* pics[2];
  for (int i = 0; i < 2; ++i) {
    RectTransform* pic = Node((std::string("SideTower") + (left ? "L" : "R") + std::to_string(i)).c_str(),
                              &rt->transform(), {0.5f, 0.5f}, {112, 280}, {0, 0});
    pics[i] = Picture(pic, nullptr, Color(1, 1, 1, 0));
    pics[i]->SetPreserveAspect(true);
  }
  Button* b = PictureButton(left ? "ArrowL" : "ArrowR", root, anchor, {132, 132}, {x, SIDE_Y - 290}, arrow);
  Ref<Game07Scene> ref(scene);
  const int dir = left ? -1 : 1;
  b->onClick.AddListener([ref, dir] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonStageSelArrow(dir);
  });
  if (left) {
    scene->_imageStageSelSideFrameL = frameImage;
    scene->_imageStageSelSideTowerL0 = pics[0];
    scene->_imageStageSelSideTowerL1 = pics[1];
    scene->_gobjStageSelArrowL = &b->gameObject();
  } else {
    scene->_imageStageSelSideFrameR = frameImage;
    scene->_imageStageSelSideTowerR0 = pics[0];
    scene->_imageStageSelSideTowerR1 = pics[1];
    scene->_gobjStageSelArrowR = &b->gameObject();
  }
}

// The player's name under the rank card: a field that a click (or tap) edits, its text as the
// race's label shows it, cut to the name's byte limit as it is typed or pasted.
void BuildNameField(Game07Scene* scene, Transform* t) {
  Image* box = Panel(GAME07_NAME_FIELD, t, {0, 1}, {540, 96}, {36, -206}, 48, Color(1, 1, 1, 0.82f), {0, 1});
  Transform* b = &box->transform();
  Label("Caption", b, "NAME", 34, INK_SOFT, TextAnchor::MiddleLeft)
      ->rectTransform()
      ->Place({0, 0.5f}, {120, 60}, {34, 0}, {0, 0.5f});
  Text* text = Label("Text", b, "", 50, INK, TextAnchor::MiddleLeft);
  text->rectTransform()->Place({0, 0.5f}, {310, 80}, {150, 0}, {0, 0.5f});
  text->SetWrap(false);
  Text* placeholder = Label("Placeholder", b, LocalUserData::DEFAULT_PLAYER_NAME, 50, Color(INK.r, INK.g, INK.b, 0.35f),
                            TextAnchor::MiddleLeft);
  placeholder->rectTransform()->Place({0, 0.5f}, {310, 80}, {150, 0}, {0, 0.5f});
  // A pencil at the right end: the name can be changed here.
  Text* pencil = Label("Pencil", b, "\u270E", 48, BLUE, TextAnchor::MiddleCenter);
  pencil->rectTransform()->Place({1, 0.5f}, {80, 80}, {-16, 0}, {1, 0.5f});
  auto* field = box->gameObject().AddComponent<InputField>();
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  field->SetCharacterLimit(LocalUserData::PLAYER_NAME_BYTE_MAX);
  box->gameObject().AddComponent<StrLenLimiterGroup::StrLenLimiter>();  // the limit counts bytes
  Ref<Game07Scene> ref(scene);
  field->onEndEdit.AddListener([ref](const std::string& name) {
    if (Game07Scene* s = ref.get()) s->OnEndEditPlayerName(name);
  });
  scene->_iptFldPlayerName = field;
}

void BuildTitleLayer(Game07Scene* scene, Transform* root, bool screenAssets, const SpritePtr& sideFrame) {
  // The title is the first screen shown: its pictures are copied out now, not in its fade-in.
  constexpr SpriteCopy NOW = SpriteCopy::Now;
  const std::vector<SpritePtr> ui = ScreenSprites(
      catalogue::UI_COMMON_SHEET,
      {"button_green", "button_blue", "button_orange", "arrow_left", "arrow_right", "focus_ring", "lock_white"},
      screenAssets, "Game07 title", NOW);
  std::vector<std::string> towerNames;
  for (int k = 0; k < STAGE_MAX; ++k) towerNames.push_back("side_tower_" + std::to_string(k));
  const std::vector<SpritePtr> towers =
      ScreenSprites(catalogue::SIDE_TOWER_SHEET, towerNames, screenAssets, "Game07 title", NOW);
  for (int k = 0; k < STAGE_MAX; ++k) scene->_sprStageSelSideTowers[static_cast<size_t>(k)] = towers[k];

  RectTransform* layer = CreateUiObject(GAME07_TITLE_LAYER, root);
  layer->Stretch();
  scene->_gobjTitleLayer = &layer->gameObject();
  Transform* t = &layer->transform();

  // The tower select: a clear band that takes the swipes and the wheel, one page per tower.
  Image* view =
      Panel(GAME07_STAGE_SEL_LIST, t, {0.5f, 0.5f}, {PAGE_PITCH, LIST_HEIGHT}, {0, LIST_Y}, 0, Color::Clear());
  auto* list = view->gameObject().AddComponent<SnapScrollRectGroup::SnapScrollRect>();
  RectTransform* content = Node("StageSelContent", &view->transform(), {0, 0.5f},
                                {PAGE_PITCH * static_cast<float>(STAGE_MAX), LIST_HEIGHT}, {0, 0}, {0, 0.5f});
  list->SetContent(content);
  for (int k = 0; k < STAGE_MAX; ++k) BuildStagePage(scene, k, &content->transform(), &view->transform(), ui[6]);
  scene->_srStageSel = list;

  BuildSide(scene, t, true, sideFrame, ui[3]);
  BuildSide(scene, t, false, sideFrame, ui[4]);
  BuildNameField(scene, t);

  // Play, big and green under the tower; Skin and Option beside each other below it, all above
  // the banner's strip.
  const float rowY = -Canvas::REFERENCE_HEIGHT * 0.5f + GAME07_BANNER_STRIP_HEIGHT + 30.0f + 68.0f;
  Button* play = CandyButton(GAME07_BUTTON_PLAY, t, {0, rowY + 222.0f}, {660, 216}, ui[0], GREEN, "PLAY", 112);
  Button* skin = CandyButton(GAME07_BUTTON_SKIN, t, {-175, rowY}, {330, 136}, ui[2], ACCENT, "SKINS", 62);
  Button* option = CandyButton(GAME07_BUTTON_OPTION, t, {175, rowY}, {330, 136}, ui[1], BLUE, "OPTIONS", 62);
  scene->_btnPlay = play;
  auto* pulse = skin->gameObject().AddComponent<RepeaterGroup::ScaleRepeater>();
  pulse->SetType(RepeaterGroup::Repeater::Type::SinCurve);
  pulse->SetRepeatTime(1.2f);
  pulse->SetScaleMin({0.94f, 0.94f});
  pulse->SetScaleMax({1.06f, 1.06f});
  scene->_srptSkinSelBtn = pulse;
  Ref<Game07Scene> ref(scene);
  play->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonTitlePlay();
  });
  skin->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonTitleSkin();
  });
  option->onClick.AddListener([ref] {
    if (Game07Scene* s = ref.get()) s->OnClickButtonTitleOption();
  });

  // The keyboard and pad focus, drawn over the buttons.
  RectTransform* ring = FocusRing(GAME07_FOCUS_RING, t, ui[5], FOCUS);
  auto* focus = layer->gameObject().AddComponent<KeyFocusRingGroup::KeyFocusRing>();
  focus->SetButtons({play, skin, option}, 0);
  focus->SetRing(ring);
  focus->SetAxis(KeyFocusRingGroup::KeyFocusRing::Axis::Vertical);
}

}  // namespace

void BuildGame07Title(Game07Scene* scene, Transform* menuRoot, bool screenAssets, const SpritePtr& sideFrame) {
  BuildTowers(scene, screenAssets);
  scene->_gradBG = TitleBackground();
  const SpritePtr expIcon =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"icon_exp"}, screenAssets, "Game07 title", SpriteCopy::Now)[0];
  BuildExpLayer(scene, menuRoot, expIcon);
  BuildTitleLayer(scene, menuRoot, screenAssets, sideFrame);
}

}  // namespace scenes
