// The gallery's widgets, driven headless with pointer and key events, and rendered offscreen.
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "scenes/CommonStyle.h"
#include "scenes/Gallery.h"
#include "scenes/GalleryGameWidgets.h"
#include "scenes/GalleryWidgets.h"
#include "scenes/Scenes.h"
#include "ui/SnapScrollRect.h"
#include "ui/UiFixture.h"

using namespace platform;
using namespace scenes;
using SnapScrollRectGroup::SnapScrollRect;

namespace {

template <class T>
T* Find(const char* name) {
  GameObject* o = Engine::Get().FindObject(name);
  return o ? o->GetComponent<T>() : nullptr;
}

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Input::SetScreenSize(540, 960);
    RegisterScenes();
    Load();
  }
  void TearDown() override { Engine::Reset(); }
  static void Load() {
    Engine::Get().RequestLoad("Gallery", LoadSceneMode::Single);
    Engine::Get().ProcessSceneLoads();
    Engine::Get().Frame(1.0f / 60.0f);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }
  using T = InputEvent::Type;
  void Tap(Vec2 p) {
    Input::QueuePointer(T::PointerDown, p);
    Frame();
    Input::QueuePointer(T::PointerUp, p);
    Frame();
  }
  static Vec2 Center(const char* name) { return Find<RectTransform>(name)->screenRect().center(); }
  static std::string PlayCount() {
    return Engine::Get().FindObject(GALLERY_PLAY_COUNT)->GetComponentInChildren<Text>()->text();
  }
};

TEST_F(GalleryTest, ButtonsClickOnlyWhileInteractable) {
  ASSERT_NE(Find<Button>(GALLERY_PLAY_BUTTON), nullptr);
  EXPECT_EQ(PlayCount(), "PLAYS: 0");
  Tap(Center(GALLERY_PLAY_BUTTON));
  Tap(Center(GALLERY_PLAY_BUTTON));
  EXPECT_EQ(PlayCount(), "PLAYS: 2");
  EXPECT_FALSE(Find<Button>(GALLERY_LOCKED_BUTTON)->interactable());
  Tap(Center(GALLERY_LOCKED_BUTTON));
  EXPECT_EQ(PlayCount(), "PLAYS: 2");
}

TEST_F(GalleryTest, ListMovesOnlyPastTheThresholdAndGlidesAfterRelease) {
  auto* list = Find<ScrollRect>(GALLERY_LIST);
  auto* content = Find<RectTransform>(GALLERY_LIST_CONTENT);
  ASSERT_TRUE(list && content);
  const int threshold = EventSystem::current()->pixelDragThreshold();
  const Vec2 start = Center(GALLERY_LIST);

  // Below the threshold: nothing moves, and a tile-free release is harmless.
  Input::QueuePointer(T::PointerDown, start);
  Frame();
  Input::QueuePointer(T::PointerMove, start - Vec2(threshold - 1.0f, 0));
  Frame();
  Input::QueuePointer(T::PointerUp, start - Vec2(threshold - 1.0f, 0));
  Frame();
  EXPECT_EQ(content->anchoredPosition().x, 0.0f);

  // A fling to the left: follows, then glides on after the finger lifts, then stops.
  Input::QueuePointer(T::PointerDown, start);
  Frame();
  for (int i = 1; i <= 8; ++i) {
    Input::QueuePointer(T::PointerMove, start - Vec2(12.0f * i, 0));
    Frame();
  }
  Input::QueuePointer(T::PointerUp, start - Vec2(96, 0));
  Frame();
  const float released = content->anchoredPosition().x;
  EXPECT_LT(released, -100.0f) << "96 px at 0.5 px per unit, less the threshold";
  EXPECT_LT(list->velocity().x, 0.0f);
  Frame(20);
  EXPECT_LT(content->anchoredPosition().x, released - 20.0f) << "inertia";
  Frame(300);
  EXPECT_EQ(list->velocity().x, 0.0f);
  const float end = content->anchoredPosition().x;
  const float minX = 960.0f - content->size().x;
  EXPECT_GE(end, minX - 0.5f) << "stays within the list";
}

TEST_F(GalleryTest, NameFieldTakesTypingUpToItsLimit) {
  auto* field = Find<InputField>(GALLERY_NAME_FIELD);
  ASSERT_NE(field, nullptr);
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  Tap(Center(GALLERY_NAME_FIELD));
  ASSERT_TRUE(field->isFocused());
  Input::QueueText("Speedy Ballerina 2000");
  Frame();
  EXPECT_EQ(field->text(), std::string("Speedy Ballerina 2000").substr(0, GALLERY_NAME_LIMIT));
  Input::QueueKey(KeyCode::Backspace, true);
  Input::QueueKey(KeyCode::Backspace, false);
  Input::QueueKey(KeyCode::Enter, true);
  Input::QueueKey(KeyCode::Enter, false);
  Frame();
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], "Speedy Ball");
  EXPECT_FALSE(field->placeholder()->enabled()) << "the placeholder hides once there is text";
}

TEST_F(GalleryTest, NameFieldCountsKanjiAndEmojiAsTheirWidth) {
  auto* field = Find<InputField>(GALLERY_NAME_FIELD);
  Tap(Center(GALLERY_NAME_FIELD));
  ASSERT_TRUE(field->isFocused());
  Input::QueueText("\u30DC\u30FC\u30EB\u306E\u738B\u69D8\u3067\u3059");  // eight kana and kanji
  Frame();
  EXPECT_EQ(field->text(), "\u30DC\u30FC\u30EB\u306E\u738B\u69D8") << "six of them fill 12 bytes";
  field->SetText("");
  Input::QueueText("Ace\U0001F3C0\U0001F3C0");  // 3 + 4 + 4 = 11
  Input::QueueText("\U0001F3C0");
  Frame();
  EXPECT_EQ(field->text(), "Ace\U0001F3C0\U0001F3C0") << "a third ball would not fit whole";
}

TEST_F(GalleryTest, WheelMovesThePlainListWithinItsEnds) {
  auto* content = Find<RectTransform>(GALLERY_LIST_CONTENT);
  const Vec2 at = Center(GALLERY_LIST);
  const float notch = Find<ScrollRect>(GALLERY_LIST)->scrollSensitivity();
  Input::QueueScroll(at, {0, 1});
  Frame();
  EXPECT_EQ(content->anchoredPosition().x, 0.0f) << "already at the start";
  Input::QueueScroll(at, {0, -2});
  Frame();
  EXPECT_EQ(content->anchoredPosition().x, -2 * notch) << "down shows the later tiles";
  for (int i = 0; i < 20; ++i) Input::QueueScroll(at, {0, -1});
  Frame();
  EXPECT_NEAR(content->anchoredPosition().x, 960.0f - content->size().x, 1e-3) << "stops at the last tile";
}

namespace {
// The strip's cards, by page.
std::vector<Image*> Cards() {
  std::vector<Image*> out;
  for (Transform* t : Find<RectTransform>(GALLERY_SNAP_CONTENT)->transform().children())
    out.push_back(t->gameObject().GetComponent<Image>());
  return out;
}
}  // namespace

TEST_F(GalleryTest, TowerStripRestsOnOneCardAfterADragTheWheelOrAKey) {
  auto* list = Find<SnapScrollRect>(GALLERY_SNAP_LIST);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->contentItemMax(), GALLERY_SNAP_PAGES);
  auto settle = [&] {
    for (int i = 0; i < 300 && !list->isSnapFit(); ++i) Frame();
    return list->GetScrollPrm();
  };
  EXPECT_EQ(settle(), 0.0f);
  // A slow drag of a little over half a card (at 0.5 px per unit), held and let go.
  const Vec2 c = Center(GALLERY_SNAP_LIST);
  const float half = GALLERY_SNAP_PITCH * 0.5f * 0.5f;
  Input::QueuePointer(T::PointerDown, c);
  Frame();
  for (int i = 1; i <= 30; ++i) {
    Input::QueuePointer(T::PointerMove, c - Vec2((half + 30) * std::min(i, 10) / 10.0f, 0));
    Frame();
  }
  Input::QueuePointer(T::PointerUp, c - Vec2(half + 30, 0));
  Frame();
  EXPECT_EQ(settle(), 1.0f);

  Input::QueueScroll(c, {0, -1});  // the wheel turned toward the player: the next card
  Frame();
  EXPECT_EQ(settle(), 2.0f);
  Input::QueueKey(KeyCode::Left, true);
  Input::QueueKey(KeyCode::Left, false);
  Frame();
  EXPECT_EQ(settle(), 1.0f);
  Input::QueueKey(KeyCode::GamepadRightShoulder, true);
  Input::QueueKey(KeyCode::GamepadRightShoulder, false);
  Frame();
  EXPECT_EQ(settle(), 2.0f);
  Frame();

  // The card in the middle is opaque, its neighbours at a quarter, the rest gone.
  std::vector<Image*> cards = Cards();
  const float alpha[GALLERY_SNAP_PAGES] = {0, 0.25f, 1, 0.25f, 0};
  for (int i = 0; i < GALLERY_SNAP_PAGES; ++i) EXPECT_NEAR(cards[i]->color().a, alpha[i], 1e-4) << "card " << i;
}

TEST_F(GalleryTest, PlayPopsTheNoticeUpForItsTime) {
  GameObject* popup = Engine::Get().FindObject(GALLERY_POPUP);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->activeSelf());
  Tap(Center(GALLERY_PLAY_BUTTON));
  EXPECT_TRUE(popup->activeSelf());
  Frame(static_cast<int>(GALLERY_POPUP_TIME * 60) - 5);
  EXPECT_TRUE(popup->activeSelf());
  Frame(10);
  EXPECT_FALSE(popup->activeSelf());
}

TEST_F(GalleryTest, CoinFrameFollowsItsLabel) {
  RectTransform* frame = Find<RectTransform>(GALLERY_COIN_FRAME);
  Text* coins = frame->gameObject().GetComponentInChildren<Text>();
  EXPECT_NEAR(frame->size().x, coins->preferredWidth() + 64, 1e-3);
  EXPECT_GT(coins->preferredWidth(), 100.0f);

  // A tap on it flies 250 coins in; the number grows as they land and the frame follows.
  EXPECT_EQ(coins->text(), "12,480");
  Tap(Center(GALLERY_COIN_FRAME));
  GameObject* rewards = Engine::Get().FindObject(GALLERY_REWARDS);
  ASSERT_NE(rewards, nullptr);
  EXPECT_TRUE(rewards->activeSelf());
  bool between = false;
  for (int i = 0; i < 60 * 5 && rewards->activeSelf(); ++i) {
    Frame();
    between = between || (coins->text() != "12,480" && coins->text() != "12,730");
  }
  EXPECT_FALSE(rewards->activeSelf());
  EXPECT_TRUE(between) << "it counts up, not at once";
  EXPECT_EQ(coins->text(), "12,730");
  EXPECT_NEAR(frame->size().x, coins->preferredWidth() + 64, 1e-3);
}

// Rendered with the real renderer into an offscreen GL context.
class GalleryScreenTest : public GalleryTest {
 protected:
  static void SetUpTestSuite() { SuiteGl::Open(); }
  static void TearDownTestSuite() { SuiteGl::Close(); }
  void SetUp() override {
    if (!SuiteGl::Fresh()) GTEST_SKIP() << "no OpenGL context: " << SuiteGl::reason;
    RegisterScenes();
    Load();
    Frame(5);
    image = SuiteGl::gl->ReadPixels();
  }
  Color Pixel(Vec2 p) const {
    int x = static_cast<int>(p.x), y = image.height - 1 - static_cast<int>(p.y);
    const uint8_t* q = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return Color::Bytes(q[0], q[1], q[2]);
  }
  static float Distance(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
  // Pixels of the rectangle within `tol` of the colour.
  int Count(const UiRect& r, Color c, float tol) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
        if (Distance(Pixel({x + 0.5f, y + 0.5f}), c) < tol) ++n;
    return n;
  }
  ImageData image;
};

TEST_F(GalleryScreenTest, TowerStripAndPopupDrawWhereTheyAre) {
  auto* list = Find<SnapScrollRect>(GALLERY_SNAP_LIST);
  list->StepPage(1);
  Frame(40);
  list->StepPage(1);
  Frame(40);
  ASSERT_TRUE(list->isSnapFit());
  Tap(Center(GALLERY_PLAY_BUTTON));
  Frame(3);
  image = SuiteGl::gl->ReadPixels();
  if (const char* dir = std::getenv("BALLSPIRE_SHOT_DIR"); dir && *dir) {
    ImageData copy = image;
    for (size_t i = 3; i < copy.rgba.size(); i += 4) copy.rgba[i] = 255;
    std::string error;
    WritePng(std::string(dir) + "/gallery_tower_strip.png", copy, error);
  }
  std::vector<Image*> cards = Cards();
  // The middle card (tower 3) in its own green; the one beside it faded towards the grass.
  UiRect mid = cards[2]->rectTransform()->screenRect();
  EXPECT_NEAR(mid.center().x, 270.0f, 0.5f);
  const Color green = cards[2]->color();
  const Vec2 probe{mid.x + 12, mid.center().y};
  EXPECT_LT(Distance(Pixel(probe), Color(green.r, green.g, green.b)), 0.05f);
  UiRect right = cards[3]->rectTransform()->screenRect();
  const Color pink = Color::Bytes(240, 80, 150);
  Color faded = Pixel({right.x + 12, right.center().y});
  EXPECT_GT(Distance(faded, pink), 0.3f);
  EXPECT_GT(faded.r, faded.b) << "still a tint of pink over the ground";
  // The popup's orange over the middle of the view, its text on it.
  UiRect notice = Find<RectTransform>(GALLERY_POPUP)->screenRect();
  EXPECT_LT(Distance(Pixel({notice.x + 14, notice.center().y}), Color::Bytes(255, 128, 48)), 0.05f);
  EXPECT_GT(Count(notice, Color::White(), 0.35f), 300) << "TOWER UNLOCKED!";
}

TEST_F(GalleryScreenTest, WidgetsShowWhereTheirRectanglesAre) {
  const Color accent = scenes::style::ACCENT;
  // The live button shows its colour a little in from its left edge (clear of the corner and caption).
  UiRect play = Find<RectTransform>(GALLERY_PLAY_BUTTON)->screenRect();
  Vec2 probe{play.x + play.width * 0.08f, play.center().y};
  EXPECT_LT(Distance(Pixel(probe), accent), 0.05f) << Pixel(probe).r * 255 << "," << Pixel(probe).g * 255;
  // The disabled one, same place: dimmer and half see-through, clearly not the live colour.
  UiRect locked = Find<RectTransform>(GALLERY_LOCKED_BUTTON)->screenRect();
  Color dim = Pixel({locked.x + locked.width * 0.08f, locked.center().y});
  EXPECT_GT(Distance(dim, accent), 0.2f);
  EXPECT_GT(dim.r, dim.b) << "still a tint of the same orange";

  // Text ink: the title's blue letters fill part of its rectangle; the caption is white on orange.
  UiRect title = Find<RectTransform>(GALLERY_TITLE)->screenRect();
  EXPECT_GT(Count(title, scenes::style::BLUE, 0.1f), 500);
  EXPECT_GT(Count(play, Color::White(), 0.1f), 150) << "PLAY in white";
  // The paragraph's dark ink.
  UiRect para = Find<RectTransform>(GALLERY_PARAGRAPH)->screenRect();
  EXPECT_GT(Count(para, scenes::style::INK, 0.25f), 300);

  // The panel is near white behind it all; the raw image shows the tower camera's picture.
  UiRect list = Find<RectTransform>(GALLERY_LIST)->screenRect();
  Color panel = Pixel({list.x - 8, list.center().y});
  EXPECT_GT(panel.r + panel.g + panel.b, 2.7f);
  UiRect raw = Find<RectTransform>(GALLERY_RAW_IMAGE)->screenRect();
  EXPECT_GT(Count(raw, Color::Bytes(255, 236, 200), 0.08f), 200) << "the tower camera's background";

  // The first tile of the list is orange, and nothing of the list spills beyond its viewport.
  EXPECT_LT(Distance(Pixel({list.x + 20, list.center().y}), accent), 0.05f);
  EXPECT_GT(Distance(Pixel({list.x + list.width + 6, list.center().y}), accent), 0.3f);
}

}  // namespace
