/*
 * Lays out the gallery's canvas from top to bottom: title bar with coin counter, then a panel with
 * a name field, a scroll list, buttons and a live picture of the tower. Two paths of control run
 * through it. The play button is handed to the click counter and to BuildGalleryGameWidgets, which
 * opens a popup from it. A tap on the coin frame starts the reward effect, which reports coins
 * through a callback that adds them to the counter. The effect is built last because it has to lie
 * over the other widgets, and its target and callback are set before the tap is connected.
 */
#include "scenes/GalleryWidgets.h"

#include <string>

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"
#include "scenes/CommonStyle.h"
#include "scenes/GalleryGameWidgets.h"
#include "scenes/Game07MenuLayers.h"
#include "tools/GalleryCoinCounter.h"
#include "tools/GalleryPlayCounter.h"
#include "ui/StrLenLimiter.h"

namespace scenes {
namespace {
using namespace platform;
using namespace scenes::style;

// A small camera that films the tower from above into a texture, for the raw image.
TexturePtr TowerCam() {
  TexturePtr target = Texture::CreateRenderTarget(256, 256);
  GameObject* o = GameObject::Create("GalleryTowerCam");
  o->transform().SetPosition({0, 9.0f, 1.0f});
  // Aims at the tower's position as BuildGallery sets it, typed again here: if the tower moves,
  // this has to follow or the picture misses it.
  o->transform().LookAt({0, 1.5f, 5.5f});
  auto* cam = o->AddComponent<Camera>();
  cam->SetFieldOfView(40);
  cam->SetBackgroundColor(Color::Bytes(255, 236, 200));
  cam->SetDepth(-10);  // before the main camera
  cam->SetTargetTexture(target);
  return target;
}

}  // namespace

void BuildGalleryWidgets() {
  BuildScope scope;
  // Reuses an event system that already exists and makes one only if none is found, so the scene
  // doesn't end up with two.
  if (!FindFirstObjectOfType<EventSystem>()) GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = CreateCanvas(GALLERY_UI_CANVAS, 0);
  Transform* root = &canvas->transform();

  // Top: title with a shadow, and a coin counter whose frame follows the label's width; a tap on
  // it flies 250 coins into it (the reward count-up).
  Image* bar = Panel("TopBar", root, {0.5f, 1}, {1040, 170}, {0, -24}, 48, Color(1, 1, 1, 0.9f), {0.5f, 1});
  Text* title = Label(GALLERY_TITLE, &bar->transform(), "GALLERY", 96, BLUE, TextAnchor::MiddleLeft);
  title->SetShadow(Color(0, 0.2f, 0.5f, 0.3f), {4, -5});
  title->rectTransform()->SetSizeDelta({-80, 0});  // 40 units in from each side
  // Anchor and pivot are both at the right middle, so when the counter changes the width the right
  // edge stays 36 units inside the bar and the frame grows to the left.
  Image* coinFrame = Panel(GALLERY_COIN_FRAME, &bar->transform(), {1, 0.5f}, {200, 100}, {-36, 0}, 50,
                           Color::Bytes(255, 214, 64), {1, 0.5f});
  Text* coins = Label("Coins", &coinFrame->transform(), "", 60, INK, TextAnchor::MiddleCenter);
  auto* counter = coinFrame->gameObject().AddComponent<GalleryGroup::GalleryCoinCounter>(coinFrame->rectTransform(),
                                                                                         coins, GALLERY_COINS);

  // Bottom: the widget panel, low enough to leave the 3D showpieces in view.
  Image* panel = Panel("Panel", root, {0.5f, 0}, {1040, 660}, {0, 24}, 56, Color(1, 1, 1, 0.94f), {0.5f, 0});
  Transform* p = &panel->transform();

  // Name field with a limit.
  RectTransform* nameRow = Node("NameRow", p, {0.5f, 1}, {960, 100}, {0, -30}, {0.5f, 1});
  Label("NameCaption", &nameRow->transform(), "NAME", 46, INK, TextAnchor::MiddleLeft);
  Image* fieldBox = Panel(GALLERY_NAME_FIELD, &nameRow->transform(), {1, 0.5f}, {770, 100}, {0, 0}, 28,
                          Color::Bytes(236, 240, 247), {1, 0.5f});
  Text* fieldText = Label("Text", &fieldBox->transform(), "", 52, INK, TextAnchor::MiddleLeft);
  fieldText->rectTransform()->SetSizeDelta({-56, 0});
  Text* placeholder = Label("Placeholder", &fieldBox->transform(), "Player1", 52, Color(INK.r, INK.g, INK.b, 0.35f),
                            TextAnchor::MiddleLeft);
  // The same inset as the typed text, 28 units a side, and the same font size, so the first letter
  // typed appears where the placeholder began.
  placeholder->rectTransform()->SetSizeDelta({-56, 0});
  auto* field = fieldBox->gameObject().AddComponent<InputField>();
  field->SetTextComponent(fieldText);
  field->SetPlaceholder(placeholder);
  field->SetCharacterLimit(GALLERY_NAME_LIMIT);
  // Needed beside the field's own limit of 12, which by itself would let through twelve kanji, 24
  // bytes at two bytes each; counted in bytes, six fill the name.
  fieldBox->gameObject().AddComponent<StrLenLimiterGroup::StrLenLimiter>();  // the limit counts bytes

  // A horizontal scroll list of numbered tiles, clipped to its viewport.
  Image* view = Panel(GALLERY_LIST, p, {0.5f, 1}, {960, 180}, {0, -150}, 32, Color::Bytes(222, 232, 246), {0.5f, 1});
  view->gameObject().AddComponent<RectMask>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->SetVertical(false);
  const float tile = 150, gap = 15;
  // Each tile brings one gap and the first gap is extra: 15 + 8 * 165 = 1335 units in a 960
  // viewport, so 375 are left to scroll. The last tile starts at 1170 and ends at 1320, which
  // keeps a gap at the right end too.
  RectTransform* content = Node(GALLERY_LIST_CONTENT, &view->transform(), {0, 0.5f},
                                {gap + GALLERY_LIST_ITEMS * (tile + gap), 180}, {0, 0}, {0, 0.5f});
  scroll->SetContent(content);
  const Color tiles[4] = {Color::Bytes(255, 128, 48), Color::Bytes(70, 150, 235), Color::Bytes(90, 200, 120),
                          Color::Bytes(240, 80, 150)};
  for (int i = 0; i < GALLERY_LIST_ITEMS; ++i) {
    std::string n = std::to_string(i + 1);
    Image* item = Panel("Item", &content->transform(), {0, 0.5f}, {tile, tile},
                        {gap + static_cast<float>(i) * (tile + gap), 0}, 32, tiles[i % 4], {0, 0.5f});
    Label("Number", &item->transform(), n, 80, Color::White(), TextAnchor::MiddleCenter)
        ->SetOutline(Color(0, 0, 0, 0.25f), 3);
  }

  // Lower left: buttons (one live, one disabled), the click count and a wrapped paragraph.
  RectTransform* left = Node("LeftColumn", p, {0, 0}, {670, 290}, {40, 30}, {0, 0});
  Transform* l = &left->transform();
  Button* play = MakeButton(GALLERY_PLAY_BUTTON, l, {0.5f, 0.5f}, {-170, 80}, {320, 110}, "PLAY", ACCENT, 54);
  MakeButton(GALLERY_LOCKED_BUTTON, l, {0.5f, 0.5f}, {170, 80}, {320, 110}, "LOCKED", ACCENT, 54)
      ->SetInteractable(false);
  RectTransform* countRow = Node(GALLERY_PLAY_COUNT, l, {0.5f, 0.5f}, {320, 50}, {-170, -5});
  Text* count = Label("Count", &countRow->transform(), "", 34, INK, TextAnchor::MiddleCenter);
  countRow->gameObject().AddComponent<GalleryGroup::GalleryPlayCounter>(play, count);
  Label("LockedNote", &Node("LockedNoteRow", l, {0.5f, 0.5f}, {320, 50}, {170, -5})->transform(), "RANK 3", 34,
        Color(INK.r, INK.g, INK.b, 0.6f), TextAnchor::MiddleCenter);
  RectTransform* para = Node(GALLERY_PARAGRAPH, l, {0, 0}, {670, 100}, {0, 0}, {0, 0});
  Label("Text", &para->transform(), "REACH RANK 3 TO UNLOCK THIS TOWER. Swipe, type, press play!", 34, INK,
        TextAnchor::LowerLeft)
      ->SetWrap(true);

  // Lower right: a raw image of a render target, with a caption over its foot.
  RawImage* raw =
      Node(GALLERY_RAW_IMAGE, p, {1, 0}, {250, 250}, {-40, 40}, {1, 0})->gameObject().AddComponent<RawImage>();
  // TowerCam also creates the camera, so each call adds one to the scene. Its target is square
  // like this element, so the picture isn't stretched.
  raw->SetTexture(TowerCam());
  Label("Small", &raw->transform(), "v0.1 \u00B7 \u0416\u0443\u043A", 26, Color(INK.r, INK.g, INK.b, 0.7f),
        TextAnchor::LowerCenter);

  BuildGalleryGameWidgets(root, play);

  // The count-up over everything, flying into the coin counter.
  Game07SceneGroup::Game07ResultEfctMng* rewards = BuildGame07ResultEfct(root, GALLERY_REWARDS, true);
  // The slots are indexed by item type. Only the coin slot is filled here, which is enough because
  // the tap below starts nothing but coins.
  rewards->_rtResultEfctTgts[static_cast<size_t>(Game07SceneGroup::Game07ResultEfct::ItemType::Coin)] =
      coinFrame->rectTransform();
  Ref<GalleryGroup::GalleryCoinCounter> counterRef(counter);
  // Ignores the item type for the same reason. The counter is held through a Ref and looked up at
  // each call, so coins that arrive after it is gone are dropped.
  rewards->_onAddPoint = [counterRef](Game07SceneGroup::Game07ResultEfct::ItemType, int coins) {
    if (GalleryGroup::GalleryCoinCounter* c = counterRef.get()) c->Add(coins);
  };
  Ref<Game07SceneGroup::Game07ResultEfctMng> rewardsRef(rewards);
  coinFrame->gameObject().AddComponent<Button>()->onClick.AddListener([rewardsRef] {
    // A tap while a count-up is still running does nothing; restarting then would cut into the
    // coins already on their way.
    if (auto* r = rewardsRef.get(); r && r->IsEnd())
      r->Init(Game07SceneGroup::Game07ResultEfct::ItemType::Coin, GALLERY_REWARD_COINS);
  });
}

}  // namespace scenes
