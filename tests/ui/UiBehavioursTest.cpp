// The small behaviours the screens attach to UI objects, run in the frame loop.
#include <memory>

#include "ui/AndroidBackBtnClicker.h"
#include "ui/CanvasAdjuster.h"
#include "ui/ReleaseBuildRemover.h"
#include "ui/ScaleRepeater.h"
#include "ui/TextColorRepeater.h"
#include "ui/TransPosCopy.h"
#include "ui/UIColorFader.h"
#include "ui/UIPopupCtrl.h"
#include "ui/UiFixture.h"

using namespace platform;
using RepeaterGroup::Repeater;

namespace {
// Frames of a quarter second: exact in binary, so whole periods end exactly.
constexpr float QUARTER = 0.25f;
// Drives game time in steps the tests can count: n calls advance n * 0.25 s, unlike the fixture's
// Frame, whose 1/60 s steps are not exact in binary.
void Quarters(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().Frame(QUARTER);
}
}  // namespace

TEST_F(UiTest, RepeaterWavesOverOnePeriod) {
  using Ty = Repeater::Type;
  // Each row gives the wave's value after `quarters` steps. The first sine row is 0.25 s into a
  // period of 2 s, phase 0.125, so (1 + sin(45°)) / 2 = 0.8535534. firstTimerScale is a fraction
  // of the period: 0.5 starts the timer at 1 s, and one step later it is at 1.25 s, in the high
  // half of the square.
  struct {
    const char* name;
    Ty type;
    float period, firstTimerScale;
    int quarters;
    float value;
  } rows[] = {
      {"sine starts half way up", Ty::SinCurve, 2, 0, 1, 0.8535534f},
      {"sine is back at the middle after half a period", Ty::SinCurve, 2, 0, 4, 0.5f},
      {"sine bottoms out at three quarters", Ty::SinCurve, 2, 0, 6, 0.0f},
      {"square is low for the first half", Ty::Square, 2, 0, 3, 0.0f},
      {"square is high from half the period on", Ty::Square, 2, 0, 4, 1.0f},
      {"square started half way along is high at once", Ty::Square, 2, 0.5f, 1, 1.0f},
      {"triangle rises", Ty::Triangle, 2, 0, 2, 0.5f},
      {"triangle peaks at half the period", Ty::Triangle, 2, 0, 4, 1.0f},
      {"triangle falls", Ty::Triangle, 2, 0, 6, 0.5f},
      {"saw up after 0.5 s of 2", Ty::SawtoohUp, 2, 0, 2, 0.25f},
      {"saw up wraps after a whole period", Ty::SawtoohUp, 2, 0, 8, 0.0f},
      {"saw down", Ty::SawtoohDown, 2, 0, 2, 0.75f},
      {"a period of zero holds the wave at 0", Ty::SawtoohUp, 0, 0, 3, 0.0f},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Every row gets an empty world, so a Pulse from an earlier row is not ticked along with this
    // one.
    Engine::Reset();
    RepeaterGroup::ScaleRepeater* rep;
    {
      BuildScope scope;
      GameObject* o = GameObject::Create("Pulse");
      rep = o->AddComponent<RepeaterGroup::ScaleRepeater>();
      rep->SetType(r.type);
      rep->SetRepeatTime(r.period);
      rep->SetFirstTimerScale(r.firstTimerScale);
      // With a range of 0 to 1 on an object of scale 1, the local scale read below is the wave's
      // value itself.
      rep->SetScaleMin({0, 0});
      rep->SetScaleMax({1, 1});
    }
    Quarters(r.quarters);
    EXPECT_NEAR(rep->transform().localScale().x, r.value, 1e-5);
  }
}

TEST_F(UiTest, RepeatersScaleFromTheOriginalScaleAndTintEveryChannel) {
  RepeaterGroup::ScaleRepeater* scale;
  RepeaterGroup::TextColorRepeater* color;
  Text* label;
  {
    BuildScope scope;
    GameObject* o = GameObject::Create("SkinButton");
    // An original scale other than 1 tells multiplying apart from overwriting: min and max are
    // factors on this scale, not final sizes.
    o->transform().SetLocalScale({2, 2, 1});
    scale = o->AddComponent<RepeaterGroup::ScaleRepeater>();
    scale->SetType(Repeater::Type::SawtoohUp);
    scale->SetRepeatTime(2);
    scale->SetScaleMin({1, 0.5f});
    scale->SetScaleMax({1.5f, 1});
    label = CreateUiObject("Label", nullptr)->gameObject().AddComponent<Text>();
    color = label->gameObject().AddComponent<RepeaterGroup::TextColorRepeater>();
    color->SetType(Repeater::Type::SawtoohUp);
    color->SetRepeatTime(2);
    color->SetColorMin(Color(0, 0, 0, 0));
    color->SetColorMax(Color(1, 0.5f, 0.25f, 1));
  }
  Quarters(2);  // v = 0.25
  // The factor is interpolated per axis, then multiplied by the original 2: x is 1 + 0.25 * 0.5 =
  // 1.125, y is 0.5 + 0.25 * 0.5 = 0.625.
  EXPECT_NEAR(scale->transform().localScale().x, 2 * 1.125f, 1e-5);
  EXPECT_NEAR(scale->transform().localScale().y, 2 * 0.625f, 1e-5);
  const Color c = label->color();
  EXPECT_NEAR(c.r, 0.25f, 1e-5);
  EXPECT_NEAR(c.g, 0.125f, 1e-5);
  EXPECT_NEAR(c.b, 0.0625f, 1e-5);
  EXPECT_NEAR(c.a, 0.25f, 1e-5);

  // Paused (time scale 0): game time stands still, unscaled time goes on.
  Time::SetTimeScale(0);
  Quarters(2);
  EXPECT_NEAR(label->color().a, 0.25f, 1e-5);
  // Switching the clock keeps the timer where it was: 0.5 s before the pause plus the next 0.5 s
  // is 1 s of 2, so alpha 0.5. Had the paused half second been counted as well, alpha would be
  // 0.75.
  color->SetUseUnscaledDeltaTime(true);
  Quarters(2);
  EXPECT_NEAR(label->color().a, 0.5f, 1e-5);
  Time::SetTimeScale(1);
}

TEST_F(UiTest, ColorFaderFadesWithHorizontalDistanceAndWritesOnlyChanges) {
  Canvas* canvas = CreateCanvas("Canvas");
  RectTransform* item;
  UIColorFaderGroup::UIColorFader* fader;
  Image* image;
  Text* text;
  {
    BuildScope scope;
    item = CreateUiObject("Tower", &canvas->transform());
    image = item->gameObject().AddComponent<Image>();
    image->SetColor(Color(1, 0.5f, 0, 1));
    text = CreateUiObject("Label", &item->transform())->gameObject().AddComponent<Text>();
    text->SetColor(Color(0, 0, 1, 0.8f));
    fader = item->gameObject().AddComponent<UIColorFaderGroup::UIColorFader>();
    fader->SetBase(&canvas->transform());
    fader->SetImage(image);
    fader->SetText(text);
  }
  // Alpha is the square of 1 - |x| / 540, where 540 is half the canvas's width: 270 gives 0.5 *
  // 0.5 = 0.25 and 405 gives 0.25 * 0.25 = 0.0625. The fraction must be held at 0 before squaring,
  // or -900 would come out at about 0.44 instead of 0.
  struct {
    float x, alpha;
  } rows[] = {{0, 1}, {270, 0.25f}, {-270, 0.25f}, {405, 0.0625f}, {540, 0}, {-900, 0}};
  for (auto& r : rows) {
    // The constant height of 300 must not count towards the distance, otherwise x = 0 would not
    // give full alpha.
    item->SetAnchoredPosition({r.x, 300});
    Frame();
    EXPECT_NEAR(image->color().a, r.alpha, 1e-5) << r.x;
    // The label started at alpha 0.8 yet reaches 1 at the centre: the fader sets alpha outright
    // and does not scale the old one.
    EXPECT_NEAR(text->color().a, r.alpha, 1e-5) << r.x;
    EXPECT_EQ(image->color().g, 0.5f) << "only the alpha changes";
    EXPECT_EQ(text->color().b, 1.0f);
  }
  // Same place, same alpha: the colours are left alone.
  image->SetColor(Color::Black());
  Frame();
  EXPECT_EQ(image->color(), Color::Black());
  item->SetAnchoredPosition({0, 0});
  Frame();
  // Moving from -900 to 0 changes alpha from 0 to 1, so the fader writes again. It writes the
  // colour it had from before, not the black set from outside, so a colour changed behind its back
  // does not last.
  EXPECT_EQ(image->color(), Color(1, 0.5f, 0, 1));
}

TEST_F(UiTest, PopupShowsForItsTimeInGameTime) {
  GameObject* notice = GameObject::Create("OpenStageLayer", nullptr, false);
  auto* popup = notice->AddComponent<UIPopupCtrlGroup::UIPopupCtrl>();
  popup->StartMove(3);
  EXPECT_TRUE(notice->activeSelf());
  // 12 steps add up to exactly 3 s, and the popup hides only once its time is exceeded, so it
  // takes the 13th step, at 3.25 s.
  Quarters(12);
  EXPECT_TRUE(notice->activeSelf()) << "3 s exactly: still up";
  Quarters(1);
  EXPECT_FALSE(notice->activeSelf());

  // The same popup is used again, so StartMove has to begin the count afresh; time left over from
  // the first showing would hide it too early.
  popup->StartMove(3);
  Time::SetTimeScale(0);
  Quarters(40);
  EXPECT_TRUE(notice->activeSelf()) << "game time stands still";
  Time::SetTimeScale(1);
  Quarters(13);
  EXPECT_FALSE(notice->activeSelf());
}

TEST_F(UiTest, CanvasAdjusterShrinksOnlyOnScreensNarrowerThanItsRectangle) {
  // The scale is the screen's aspect divided by the rectangle's, at most 1. For 1080 x 1920 and a
  // rectangle of 800 x 400 that is 0.5625 / 2 = 0.28125. Only the aspect matters: 540 x 960 gives
  // 1 like 1080 x 1920.
  struct {
    int w, h;
    Vec2 rect;
    float scale;
  } rows[] = {
      {1080, 1920, {1080, 1920}, 1}, {1080, 2340, {1080, 1920}, 1920.0f / 2340.0f},
      {1600, 1920, {1080, 1920}, 1}, {1080, 1920, {800, 400}, 0.28125f},
      {540, 960, {1080, 1920}, 1},
  };
  for (auto& r : rows) {
    Input::SetScreenSize(r.w, r.h);
    Canvas* canvas = CreateCanvas("Canvas");
    RectTransform* rt;
    {
      BuildScope scope;
      rt = CreateUiObject("Panel", &canvas->transform());
      rt->Place({0.5f, 0.5f}, r.rect);
      rt->gameObject().AddComponent<CanvasAdjusterGroup::CanvasAdjuster>();
    }
    // No frame runs before this check, so the adjuster must have set its scale by the time the
    // build scope closes.
    EXPECT_NEAR(rt->transform().localScale().x, r.scale, 1e-5) << r.w << "x" << r.h;
    EXPECT_NEAR(rt->transform().localScale().y, r.scale, 1e-5);
    EXPECT_EQ(rt->transform().localScale().z, 1.0f);
  }
}

TEST_F(UiTest, BackKeyClicksTheButtonOnlyWhileItCanBeClicked) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* face = Box("QuitNo", &canvas->transform(), {300, 100});
  Button* button = face->gameObject().AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  face->gameObject().AddComponent<AndroidBackBtnClickerGroup::AndroidBackBtnClicker>();
  Frame();
  // Press and release go into separate frames, so a click on either edge would be counted; the
  // gamepad key below is split by hand to see which edge it is.
  auto press = [&](KeyCode k) {
    Input::QueueKey(k, true);
    Frame();
    Input::QueueKey(k, false);
    Frame();
  };
  press(KeyCode::Escape);
  EXPECT_EQ(clicks, 1);
  Input::QueueKey(KeyCode::GamepadEast, true);
  Frame();
  EXPECT_EQ(clicks, 1) << "on release, not on press";
  Input::QueueKey(KeyCode::GamepadEast, false);
  Frame();
  EXPECT_EQ(clicks, 2);
  press(KeyCode::GamepadBack);
  EXPECT_EQ(clicks, 3);
  press(KeyCode::Space);
  EXPECT_EQ(clicks, 3);

  button->SetInteractable(false);
  press(KeyCode::Escape);
  EXPECT_EQ(clicks, 3);
  // Made clickable again first, so that the next press tests the inactive object alone.
  button->SetInteractable(true);
  face->gameObject().SetActive(false);
  press(KeyCode::Escape);
  EXPECT_EQ(clicks, 3);
}

namespace {
// Moves its object in the frame tick, as a layout or an animation would.
class Mover : public Component {
 public:
  Vec3 to{0, 0, 0};

 protected:
  // Writes the world position, so the source is still at its old place until this frame's tick has
  // run.
  void OnTick() override { transform().SetPosition(to); }
};
}  // namespace

TEST_F(UiTest, PositionCopyFollowsItsSourceAfterTheFrameTicks) {
  GameObject* src = GameObject::Create("Label");
  GameObject* parent = GameObject::Create("Frame parent");
  // An offset and scaled parent shows that world positions are copied: to stand at x = 40 the copy
  // needs a local x of (40 - 100) / 2 = -30.
  parent->transform().SetPosition({100, 0, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* copy = GameObject::Create("Frame", &parent->transform());
  auto* follower = copy->AddComponent<TransPosCopyGroup::TransPosCopy>();
  follower->SetCopySrc(&src->transform());
  Mover* mover = src->AddComponent<Mover>();
  mover->to = {40, -25, 3};
  // A single frame has to be enough. A follower that copied before the mover's tick would still
  // read the origin here.
  Frame();
  EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(40, -25, 3)), 0.0f, 1e-4);
  // From here on the follower holds a source that is gone; it must neither fail nor jump to the
  // origin.
  Destroy(src);
  Frame(2);
  EXPECT_NEAR(glm::distance(copy->transform().position(), Vec3(40, -25, 3)), 0.0f, 1e-4) << "stays where it was";
}

TEST_F(UiTest, ReleaseBuildRemoverKeepsDebugObjectsOnlyInDebugBuilds) {
  GameObject* debugPanel;
  GameObject* child;
  {
    BuildScope scope;
    debugPanel = GameObject::Create("DebugAddExp");
    child = GameObject::Create("Caption", &debugPanel->transform());
    debugPanel->AddComponent<ReleaseBuildRemoverGroup::ReleaseBuildRemover>();
  }
  Frame();
  // Comparing with IsDebugBuild() lets one test cover both kinds of build. Objects are looked up
  // by name because the pointers above may no longer be valid once the panel is removed.
  EXPECT_EQ(Engine::Get().FindObject("DebugAddExp") != nullptr, IsDebugBuild());
  // The caption has no remover of its own, so it shows that children go with the panel.
  EXPECT_EQ(Engine::Get().FindObject("Caption") != nullptr, IsDebugBuild());
  (void)child;
}
