// The paged list driven as a player would: pointer drags and flicks, the wheel and paging keys
// through the event system and the frame loop, on a 1080 x 1920 screen (one pixel per unit).
#include <algorithm>
#include <cmath>

#include "platform/backend/headless/HeadlessRunner.h"
#include "ui/SnapScrollRect.h"
#include "ui/UiFixture.h"

using namespace platform;
using SnapScrollRectGroup::SnapScrollRect;

namespace {

constexpr float PAGE = 1080.0f;  // page width and pitch

class SnapListTest : public UiTest {
 protected:
  // A full-width list of `pages` pages side by side, page 0 in view.
  void Build(int pages) {
    BuildScope scope;
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* view = CreateUiObject("List", &canvas->transform());
    view->Place({0.5f, 0.5f}, {PAGE, 800});
    view->gameObject().AddComponent<Image>();  // what the pointer hits
    list = view->gameObject().AddComponent<SnapScrollRect>();
    content = CreateUiObject("Content", &view->transform());
    content->Place({0, 0.5f}, {PAGE * pages, 800}, {0, 0}, {0, 0.5f});
    list->SetContent(content);
    for (int i = 0; i < pages; ++i)
      CreateUiObject("Page", &content->transform())->Place({0, 0.5f}, {PAGE, 800}, {PAGE * i, 0}, {0, 0.5f});
  }
  void SetUp() override {
    UiTest::SetUp();
    Build(5);
    Frame();
  }

  // Press at the list's centre, move by dx in `steps` frames, hold still for `hold` frames, lift.
  void Swipe(float dx, int steps, int hold = 0) {
    const Vec2 c = Center(content->parentRect());
    Down(c);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Move(c + Vec2(dx * i / steps, 0));
      Frame();
      Track();
    }
    for (int i = 0; i < hold; ++i) {
      Move(c + Vec2(dx, 0));
      Frame();
      Track();
    }
    Up(c + Vec2(dx, 0));
    Frame();
    Track();
  }
  // Runs frames until the list rests; false if it never does.
  bool Settle(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !list->isSnapFit(); ++i) {
      Frame();
      Track();
    }
    return list->isSnapFit();
  }
  void Track() {
    lo = std::min(lo, list->GetScrollPrm());
    hi = std::max(hi, list->GetScrollPrm());
  }
  void ResetTrack() { lo = hi = list->GetScrollPrm(); }
  float ContentX() const { return content->anchoredPosition().x; }

  SnapScrollRect* list = nullptr;
  RectTransform* content = nullptr;
  float lo = 0, hi = 0;  // the scroll parameter's range since ResetTrack
};

}  // namespace

TEST_F(SnapListTest, AnySwipeFromRestMovesAtMostOnePageAndRestsExactly) {
  struct Case {
    const char* name;
    float dx;  // pixels, negative to the left (on to later pages)
    int steps, hold;
    int page;
  } cases[] = {
      {"short drag left springs back", -300, 10, 30, 2},
      {"drag past half a page, held, lands on the next", -700, 10, 30, 3},
      {"drag past half a page to the right", 700, 10, 30, 1},
      {"slow drag over two pages is held at one", -2500, 40, 30, 3},
      {"fast flick left", -3000, 3, 0, 3},
      {"fast flick right", 3000, 3, 0, 1},
      {"a short flick slows down and settles back", -120, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->SetScrollPrm(2);
    Frame(2);
    ResetTrack();
    Swipe(c.dx, c.steps, c.hold);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list->GetScrollPrm(), static_cast<float>(c.page));
    EXPECT_EQ(ContentX(), -PAGE * c.page) << "rests exactly on the page";
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 3.0f);
    Frame(10);
    EXPECT_TRUE(list->isSnapFit());
    EXPECT_FALSE(list->isChangeScrollPrm()) << "at rest it stays put";
    EXPECT_EQ(ContentX(), -PAGE * c.page);
  }
}

TEST_F(SnapListTest, ReleasedSlowlyItGlidesAQuarterOfTheWayEachFrame) {
  Swipe(-300, 10, 40);  // held long enough for the drag's speed to die down
  float d0 = std::fabs(ContentX());
  ASSERT_GT(d0, 100.0f);
  ASSERT_FALSE(list->isSnapFit());
  for (int i = 0; i < 3; ++i) {
    Frame();
    float d = std::fabs(ContentX());
    EXPECT_NEAR(d, d0 * 0.75f, 0.01f);
    EXPECT_TRUE(list->isChangeScrollPrm());
    d0 = d;
  }
  ASSERT_TRUE(Settle());
  EXPECT_EQ(ContentX(), 0.0f);
}

TEST_F(SnapListTest, ScrollParameterFollowsTheDragInFractionalPagesWithinTheLimits) {
  const Vec2 c = Center(content->parentRect());
  Down(c);
  Frame();
  Move(c - Vec2(20, 0));  // past the drag threshold: the drag starts here
  Frame();
  struct {
    float finger;  // pixels left of where the drag began
    float prm;
  } rows[] = {{270, 0.25f}, {540, 0.5f}, {810, 0.75f}, {1500, 1.0f}, {3000, 1.0f}, {-400, 0.0f}};
  for (auto& r : rows) {
    Move(c - Vec2(20 + r.finger, 0));
    Frame();
    EXPECT_NEAR(list->GetScrollPrm(), r.prm, 1e-4) << r.finger;
    EXPECT_FALSE(list->isSnapFit());
  }
  // Let go exactly halfway, slowly: of the two pages equally near, the lower one.
  for (int i = 0; i < 40; ++i) {
    Move(c - Vec2(20 + 540, 0));
    Frame();
  }
  EXPECT_NEAR(list->GetScrollPrm(), 0.5f, 1e-4);
  Up(c - Vec2(20 + 540, 0));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->GetScrollPrm(), 0.0f);
}

TEST_F(SnapListTest, ADragStartingBetweenPagesAllowsOnePageEitherSideOfTheNearest) {
  // Halves go to the even page: from 1.5 and from 2.5 alike the drag may reach pages 1 to 3.
  struct {
    float start;
    float dx;
    int page;
  } rows[] = {{1.5f, -3000, 3}, {1.5f, 3000, 1}, {2.5f, -3000, 3}, {2.5f, 3000, 1}, {3.4f, -3000, 4}};
  for (auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "from " << r.start << " by " << r.dx);
    list->SetScrollPrm(r.start);
    Frame(3);
    EXPECT_EQ(list->GetScrollPrm(), r.start) << "placed by code, it stays until the next drag";
    Swipe(r.dx, 30, 30);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(list->GetScrollPrm(), static_cast<float>(r.page));
  }
}

TEST_F(SnapListTest, SetScrollPrmPlacesAtOnceAndReportsTheChangeUntilTheNextFrameTick) {
  list->SetScrollPrm(4);
  EXPECT_TRUE(list->isSnapFit());
  EXPECT_TRUE(list->isChangeScrollPrm());
  EXPECT_EQ(list->GetScrollPrm(), 4.0f);
  EXPECT_EQ(ContentX(), -4 * PAGE);
  Frame();
  EXPECT_TRUE(list->isChangeScrollPrm()) << "the first tick compares with the frame before (page 0)";
  Frame();
  EXPECT_FALSE(list->isChangeScrollPrm());
  EXPECT_EQ(list->contentItemMax(), 5);
  EXPECT_EQ(ContentX(), -4 * PAGE);
}

TEST_F(SnapListTest, WheelPagesOneStepPerNotchWithTheSameGlide) {
  const Vec2 c = Center(content->parentRect());
  // Through the headless script's wheel line: one notch down (toward the player) = next page.
  std::vector<ScriptedInput> script;
  std::string error;
  ASSERT_TRUE(
      ParseInputScript("0 wheel " + std::to_string(c.x) + " " + std::to_string(c.y) + " 0 -1\n", 1, script, error))
      << error;
  ASSERT_EQ(script.size(), 1u);
  Input::Queue(script[0].event);
  Frame();
  EXPECT_FALSE(list->isSnapFit()) << "it glides, it does not jump";
  EXPECT_NEAR(list->GetScrollPrm(), 0.25f, 1e-4);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->GetScrollPrm(), 1.0f);

  struct {
    const char* name;
    std::vector<Vec2> notches;  // turns within one gesture
    float page;                 // from page 1
  } rows[] = {
      {"a burst of ten notches is still one page", std::vector<Vec2>(10, Vec2(0, -1)), 2},
      {"wheel up goes back", {{0, 1}}, 0},
      {"touchpad turns add up to a notch", {{0, -0.4f}, {0, -0.4f}, {0, -0.4f}}, 2},
      {"less than a notch does nothing", {{0, -0.4f}, {0, -0.4f}}, 1},
      {"a sideways turn to the right is the next page", {{1, 0}}, 2},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    list->SetScrollPrm(1);
    Frame(20);  // a new gesture
    for (Vec2 n : r.notches) Input::QueueScroll(c, n);
    Frame();
    Settle();
    EXPECT_EQ(list->GetScrollPrm(), r.page);
  }

  // At the first page there is nothing to the left; a wheel beside the list turns nothing.
  list->SetScrollPrm(0);
  Frame(20);
  Input::QueueScroll(c, {0, 1});
  Input::QueueScroll({c.x, 100}, {0, -1});
  Frame(30);
  EXPECT_EQ(list->GetScrollPrm(), 0.0f);
  EXPECT_TRUE(list->isSnapFit());
}

TEST_F(SnapListTest, PageStepsFromKeysGlideOnePageAtATime) {
  struct {
    KeyCode key;
    int step;
  } keys[] = {{KeyCode::Left, -1},
              {KeyCode::A, -1},
              {KeyCode::PageUp, -1},
              {KeyCode::GamepadDpadLeft, -1},
              {KeyCode::GamepadLeftShoulder, -1},
              {KeyCode::Right, 1},
              {KeyCode::D, 1},
              {KeyCode::PageDown, 1},
              {KeyCode::GamepadDpadRight, 1},
              {KeyCode::GamepadRightShoulder, 1},
              {KeyCode::Home, -SnapScrollRect::STEP_TO_END},
              {KeyCode::End, SnapScrollRect::STEP_TO_END},
              {KeyCode::Space, 0}};
  for (auto& k : keys) {
    Input::QueueKey(k.key, true);
    Frame();
    EXPECT_EQ(SnapScrollRect::GetPageKeyStep(), k.step) << static_cast<int>(k.key);
    Input::QueueKey(k.key, false);
    Frame();
    EXPECT_EQ(SnapScrollRect::GetPageKeyStep(), 0) << "only the frame the key went down";
  }

  list->SetScrollPrm(2);
  Frame();
  EXPECT_TRUE(list->StepPage(1));
  EXPECT_FALSE(list->StepPage(1)) << "a second step before the first has got halfway goes no further";
  Frame();
  EXPECT_NEAR(list->GetScrollPrm(), 2.25f, 1e-4);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->GetScrollPrm(), 3.0f);
  EXPECT_EQ(ContentX(), -3 * PAGE);

  // Two quick steps: the second, once the list is nearer the first target, carries on.
  list->StepPage(-1);
  Frame(3);  // 3 -> 2 is 58% done
  EXPECT_TRUE(list->StepPage(-1));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->GetScrollPrm(), 1.0f);

  list->SetScrollPrm(4);
  EXPECT_FALSE(list->StepPage(1)) << "no page beyond the last";
  Frame(5);
  EXPECT_EQ(list->GetScrollPrm(), 4.0f);

  // Home and End glide all the way to the first and the last page.
  EXPECT_TRUE(list->StepPage(-SnapScrollRect::STEP_TO_END));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->GetScrollPrm(), 0.0f);
  EXPECT_TRUE(list->StepPage(SnapScrollRect::STEP_TO_END));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(list->GetScrollPrm(), 4.0f);
}

TEST_F(SnapListTest, PagingKeysAreLettersWhileANameIsBeingTyped) {
  RectTransform* box = CreateUiObject("Field", &Engine::Get().FindObject("Canvas")->transform());
  box->Place({0.5f, 0.5f}, {400, 100}, {0, 800});
  box->gameObject().AddComponent<Image>();
  auto* field = box->gameObject().AddComponent<InputField>();
  field->ActivateInputField();
  ASSERT_TRUE(field->isFocused());
  Input::QueueKey(KeyCode::D, true);
  Frame();
  EXPECT_EQ(SnapScrollRect::GetPageKeyStep(), 0);
}

TEST_F(SnapListTest, FewerThanTwoPagesIsAnErrorAndTheListNoLongerSnaps) {
  Engine::Reset();
  events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  std::vector<std::string> errors;
  int id = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Error) errors.push_back(m);
  });
  Build(1);
  Frame();
  Log::RemoveListener(id);
  EXPECT_EQ(errors, std::vector<std::string>{"!!!"});
  EXPECT_EQ(content->parentRect()->gameObject().GetComponent<SnapScrollRect>(), nullptr);
  Log::ResetErrorCount();
}
