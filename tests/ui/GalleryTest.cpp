// The gallery's widgets, driven headless with pointer and key events, and rendered offscreen.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"
#include "scenes/CommonStyle.h"
#include "scenes/Gallery.h"
#include "scenes/GalleryWidgets.h"
#include "scenes/Scenes.h"

using namespace platform;
using namespace scenes;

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

TEST_F(GalleryTest, CoinFrameFollowsItsLabel) {
  RectTransform* frame = Find<RectTransform>(GALLERY_COIN_FRAME);
  Text* coins = frame->gameObject().GetComponentInChildren<Text>();
  EXPECT_NEAR(frame->size().x, coins->preferredWidth() + 64, 1e-3);
  EXPECT_GT(coins->preferredWidth(), 100.0f);
}

// Rendered with the real renderer into an offscreen GL context.
class GalleryScreenTest : public GalleryTest {
 protected:
  static void SetUpTestSuite() {
    gl = std::make_unique<OffscreenGl>();
    if (!gl->Create(540, 960)) reason = gl->error();
  }
  static void TearDownTestSuite() {
    Engine::Reset();
    gl.reset();
  }
  void SetUp() override {
    if (!gl || !gl->valid()) GTEST_SKIP() << "no OpenGL context: " << reason;
    Engine::Reset();
    Input::SetScreenSize(540, 960);
    Renderer::Install();
    RegisterScenes();
    Load();
    Frame(5);
    image = gl->ReadPixels();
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
  static inline std::unique_ptr<OffscreenGl> gl;
  static inline std::string reason;
  ImageData image;
};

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
