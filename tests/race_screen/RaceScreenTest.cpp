// The race on screen, checked at positions computed from the game's own state: the countdown,
// mid-race and the goal orbit rendered offscreen; the HUD's fit to other window shapes, the
// keyboard and the touch area headless.
#include "RaceScreenFixture.h"
#include "balls/Game07KeyFinger.h"
#include "balls/TouchSensor.h"
#include "platform/render/ParticleSystem.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07NameLabelLayout.h"
#include "scenes/CommonStyle.h"
#include "shell/Transition.h"

using namespace platform;
using Game07SceneGroup::TouchSensor;

namespace {
const Color WHITE = Color::White();
const Color PLAYER_MARKER = Color(0.6431f, 0.3412f, 0.7412f, 1.0f);
}  // namespace

TEST_F(RaceScreenGlTest, CountdownShowsTheFlyInTheGrowingTowerAndTheCount) {
  Load(0, 20261223);
  // "3" is on, half a second into the countdown.
  ASSERT_TRUE(RunUntil([] { return manager->IsCountdown() && manager->timer() <= 2.5f; }));
  const ImageData img = Grab("countdown");

  // The block base grows from 0.675 to full width over the three seconds.
  const float sx = manager->trBlockBase()->localScale().x;
  EXPECT_GT(sx, 0.675f);
  EXPECT_LT(sx, 1.0f);

  // The count is drawn: white face and dark outline inside its rectangle.
  GameObject* count = Engine::Get().FindObject("Count");
  ASSERT_NE(count, nullptr);
  const UiRect r = count->GetComponent<RectTransform>()->screenRect();
  EXPECT_GT(CountNear(img, r, WHITE, 0.1f), 200);
  EXPECT_GT(CountNear(img, r, scenes::style::INK, 0.25f), 100);

  // The camera is still flying in: it is not yet behind the player's ball.
  Ball* p = Player();
  const Vec3 end = manager->transform().TransformPoint(Vec3(0, p->posY() + Manager::CAMERA_OFS_Y0, 0));
  EXPECT_GT(glm::length(Cam()->transform().position() - end), 1.0f);

  // After the count the camera settles 7 units outside the surface at the ball's angle, and the
  // ball is where the camera projects it.
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  Frame(5);
  const Vec3 c = Cam()->transform().position();
  EXPECT_NEAR(std::sqrt(c.x * c.x + c.z * c.z), Manager::TOWER_RADIUS + Manager::CAMERA_OFS_R, 0.01f);
  const Vec2 ball = ScreenOf(BallCentre(p));
  EXPECT_NEAR(ball.x, 270.0f, 6.0f) << "the follow camera keeps the ball centred";
  EXPECT_TRUE(BallAt(p, ball));
}

TEST_F(RaceScreenGlTest, MidRaceLabelsMarkersAndPlaceFollowTheBalls) {
  Load(1, 7);
  AttachBot(4);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing() && Manager::blockDownTimer() > 12.0f; }));
  Frame();
  const ImageData img = Grab("midrace");
  Renderer::RenderCameras();  // the 3D scene alone, without the HUD
  gl->Finish();
  const ImageData scene = gl->ReadPixels();
  Ball* p = Player();

  // Each ball in view has its name label just above it (or stacked right above or below another
  // label or the player's ring that it would cover), with white name text inside the frame.
  // An other ball's label may also sit right above or below the ring round the player's ball, or
  // be held at the foot of the screen above the banner's strip.
  auto stacked = [](const UiRect& r, int self) {
    using Layout = Game07SceneGroup::Game07NameLabelLayout;
    const float gap = Layout::GAP * 0.5f;  // canvas units at 540 x 960
    auto touches = [&](const UiRect& q) {
      return std::fabs(r.y - (q.y + q.height + gap)) < 1.5f || std::fabs(r.y + r.height + gap - q.y) < 1.5f;
    };
    for (int s = 0; s < Manager::BALL_MAX; ++s) {
      Image* o = manager->_imageBallNameFrames[s];
      if (s != self && o->gameObject().activeSelf() && touches(o->rectTransform()->screenRect())) return true;
    }
    const GameObject* ring = Engine::Get().FindObject("PlayerRing");
    if (ring && ring->activeSelf() && touches(ring->GetComponent<RectTransform>()->screenRect())) return true;
    return std::fabs(r.y - (Layout::MARGIN + Layout::FOOT_CLEAR) * 0.5f) < 1.5f;
  };
  int labelled = 0;
  for (int i = 0; i < Manager::BALL_MAX; ++i) {
    Ball* b = manager->ball(i);
    const int s = manager->nameMarkerPri(i);
    Image* frame = manager->_imageBallNameFrames[s];
    const Vec3 v = Cam()->WorldToViewportPoint(b->transform().position() + Vec3(0, 0.75f, 0));
    const bool inView = v.z > 0 && v.x >= -0.1f && v.x <= 1.1f && v.y >= -0.1f && v.y <= 1.1f;
    EXPECT_EQ(frame->gameObject().activeSelf(), inView) << "ball " << i;
    if (!inView || v.x < 0.1f || v.x > 0.9f || v.y < 0.05f || v.y > 0.9f) continue;
    const UiRect r = frame->rectTransform()->screenRect();
    EXPECT_NEAR(r.x + r.width * 0.5f, v.x * 540.0f, 1.5f) << "ball " << i;
    EXPECT_TRUE(std::fabs(r.y - v.y * 960.0f) < 1.5f || (b != p && stacked(r, s)))
        << "ball " << i << " label at " << r.y << ", its ball at " << v.y * 960.0f;
    // A label behind the player's is faded: its name only lightens what is behind it.
    if (frame->tint().a < 1.0f)
      EXPECT_GT(CountLighter(img, scene, r, 0.3f), 30) << "faded label of " << manager->ballName(i) << " has no ink";
    else
      EXPECT_GT(CountNear(img, r, WHITE, 0.12f), 30) << "label of " << manager->ballName(i) << " has no ink";
    ++labelled;
  }
  EXPECT_GE(labelled, 1);

  // The player's marker is at the height the formula gives and drawn in the player's colour.
  RectTransform* marker = manager->_rtMarkers[4];
  RectTransform* track = marker->parentRect();
  const float sf = track->canvas()->scaleFactor();
  const float expectY = track->screenRect().y + Manager::CalcMarkerPosY(p->posY(), manager->stageFloorMax()) * sf;
  const UiRect mr = marker->screenRect();
  EXPECT_NEAR(mr.y + mr.height * 0.5f, expectY, 1.0f);
  EXPECT_LT(Diff(Pixel(img, mr.x + mr.width * 0.5f, mr.y + mr.height * 0.5f), PLAYER_MARKER), 0.08f);

  // The place icon shows the player's place.
  EXPECT_EQ(manager->_imagePlayerRank->sprite(), manager->_sprPlayerRanks[p->rankNow() - 1]);
  EXPECT_TRUE(BallAt(p, ScreenOf(BallCentre(p))));
}

TEST_F(RaceScreenGlTest, GoalOrbitCirclesTheTopAndTheTitleComesBack) {
  Load(0, 12);
  AttachBot(4);
  ASSERT_TRUE(RunUntil([] { return manager->IsClearDrct(); }));
  Ball* p = Player();
  ASSERT_TRUE(p->IsGoal());
  Frame(150);  // 2.5 s into the orbit: the tower-top effects circle
  ASSERT_TRUE(manager->IsClearDrct());
  const ImageData img = Grab("goal");
  EXPECT_TRUE(manager->_gobjCameraScreenEfct->activeSelf());

  // The camera has come halfway in along a 45-degree turn and looks toward the player's ball.
  const Vec3 toBall = glm::normalize(p->transform().position() - Cam()->transform().position());
  EXPECT_GT(glm::dot(toBall, Cam()->transform().forward()), 0.95f);

  // The two effects are opposite each other on the rim of the top, sparkling.
  const float h = static_cast<float>(manager->stageFloorMax());
  ParticleSystem* a = manager->_psClearTowers[0];
  ParticleSystem* b = manager->_psClearTowers[1];
  EXPECT_TRUE(a->isPlaying() && b->isPlaying());
  EXPECT_GT(a->particleCount(), 0);
  const Vec3 pa = a->transform().localPosition(), pb = b->transform().localPosition();
  EXPECT_NEAR(pa.y, h, 1e-4f);
  EXPECT_NEAR(std::sqrt(pa.x * pa.x + pa.z * pa.z), Manager::TOWER_RADIUS - 0.5f, 1e-3f);
  EXPECT_NEAR(glm::length(pa + pb - Vec3(0, 2 * h, 0)), 0.0f, 1e-3f);

  // The player's ball rests at the centre of the top and is drawn there.
  EXPECT_NEAR(glm::length(p->transform().position() - manager->GetGoalTgtPos(manager->playerBallIdx())), 0.0f, 1e-3f);
  EXPECT_TRUE(BallAt(p, ScreenOf(BallCentre(p))));
  (void)img;

  // When the race is over the screen fades out through the common scene's transition, the race
  // is cleared away behind it, and the title comes back, uncovering the screen.
  using CommonSceneGroup::Transition;
  auto* scene = Game07SceneGroup::Game07Scene::Instance();
  ASSERT_TRUE(RunUntil([] {
    Game07SceneGroup::Game07HeadlessRace::AnswerResult(manager);  // the result screens, declined
    return Transition::IsExist() && Transition::Instance()->move() == 1;
  }));
  EXPECT_TRUE(scene->IsPlaying()) << "covering the screen first";
  ASSERT_TRUE(RunUntil([&] { return scene->IsTitleIdle(); }));
  EXPECT_GT(Transition::Instance()->transitionPrm(), 0.8f) << "the title is back as the screen begins to uncover";
  EXPECT_EQ(manager->trBlockBase()->childCount(), 0) << "the race's blocks and items are gone";
  ASSERT_TRUE(RunUntil([] { return Transition::IsEndClose(); }, 30)) << "and uncovers it";
  EXPECT_FALSE(manager->_gobjCameraScreenEfct->activeSelf());
}

// Steering as the player sees it: the camera keeps the player's ball in the middle, so the ball
// moves right when the tower turns left behind it. Holding Right does that; so does a finger
// dragging left, which drags the tower along with it. Each run starts on the same race, and the
// ball is checked where it is drawn, against the spot of the tower it stood in front of.
TEST_F(RaceScreenGlTest, PressingRightOrDraggingLeftMovesTheBallRightOnScreen) {
  struct Case {
    const char* name;
    bool key;        // hold Right; otherwise drag a finger
    float fingerDx;  // px a frame of the finger's drag (left is negative)
    bool right;      // whether the ball ends up right of its spot
  };
  for (Case c :
       {Case{"key_right", true, 0, true}, Case{"drag_left", false, -12, true}, Case{"drag_right", false, 12, false}}) {
    SCOPED_TRACE(c.name);
    Load(0, 1);  // open blocks on both sides of the start
    ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
    Frame(30);
    Ball* p = Player();
    const Vec3 spot = BallCentre(p);
    const float x0 = p->posX();
    Vec2 finger(270, 300);
    if (c.key) {
      Input::QueueKey(KeyCode::Right, true);
    } else {
      Input::QueuePointer(InputEvent::Type::PointerDown, finger);
    }
    for (int f = 0; f < 20; ++f) {
      if (!c.key) {
        finger.x += c.fingerDx;
        Input::QueuePointer(InputEvent::Type::PointerMove, finger);
      }
      Frame();
    }
    if (c.key)
      Input::QueueKey(KeyCode::Right, false);
    else
      Input::QueuePointer(InputEvent::Type::PointerUp, finger);
    Frame();
    Grab(std::string("steer_") + c.name);
    const Vec2 ball = ScreenOf(BallCentre(p));
    const Vec2 before = ScreenOf(spot);
    EXPECT_TRUE(BallAt(p, ball)) << "the ball is drawn where it is";
    if (c.right) {
      EXPECT_GT(p->posX(), x0 + 0.3f) << "toward +x";
      EXPECT_GT(ball.x, before.x + 30.0f) << "right of where it was on the tower";
    } else {
      EXPECT_LT(p->posX(), x0 - 0.3f) << "toward -x";
      EXPECT_LT(ball.x, before.x - 30.0f) << "left of where it was on the tower";
    }
  }
}

// Name labels land on their balls whatever the window's shape (the reference area is fitted
// inside it, width matched on tall windows, height on wide ones).
TEST_F(RaceScreenTest, LabelsStayOnTheirBallsInEveryWindowShape) {
  struct Size {
    int w, h;
  };
  for (Size sz : {Size{540, 960}, Size{900, 960}, Size{540, 1300}, Size{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
    Load(0, 3, sz.w, sz.h);
    ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
    Frame(20);
    Ball* p = Player();
    Image* frame = manager->_imageBallNameFrames[4];
    ASSERT_TRUE(frame->gameObject().activeSelf());
    const Vec3 v = Cam()->WorldToViewportPoint(p->transform().position() + Vec3(0, 0.75f, 0));
    const UiRect r = frame->rectTransform()->screenRect();
    EXPECT_NEAR(r.x + r.width * 0.5f, v.x * sz.w, 1.5f);
    EXPECT_NEAR(r.y, v.y * sz.h, 1.5f);
  }
}

namespace {
// Reads the sensor during the frame's ticks: it clears itself in its late tick.
struct SensorProbe : Component {
  TouchSensor* s;
  bool touch = false;
  float drag = 0;
  explicit SensorProbe(TouchSensor* s_) : s(s_) {}
  void OnTick() override {
    touch = s->IsInput(TouchSensor::Type::Touch);
    drag = s->dragVlcX();
  }
};
}  // namespace

// The keyboard plays through the touch sensor like a finger: Space is a finger down, a held arrow
// drags it sideways at a finger's speed (against the arrow: the finger drags the tower); and the
// full-screen touch area hands pointer events on.
TEST_F(RaceScreenTest, KeysAndTheTouchAreaFeedTheTouchSensor) {
  Load(0, 5);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  Ball* p = Player();
  SensorProbe* probe = GameObject::Create("Probe")->AddComponent<SensorProbe>(manager->touchSensor());
  Frame();

  Input::QueueKey(KeyCode::Space, true);
  Frame();
  EXPECT_TRUE(probe->touch) << "Space is the finger down";
  Frame();
  EXPECT_FALSE(probe->touch) << "held, it taps once";
  Input::QueueKey(KeyCode::Space, false);
  Frame();

  Input::QueueKey(KeyCode::Right, true);
  Frame();
  EXPECT_TRUE(probe->touch) << "steering starts with the finger going down";
  Frame(3);
  EXPECT_FALSE(probe->touch);
  EXPECT_NEAR(probe->drag, Game07SceneGroup::Game07KeyFinger::KEY_FINGER_SPEED, 1.0f)
      << "a held Right drags the finger left";
  EXPECT_GT(p->vlcX(), 0.0f) << "and steers the ball toward +x, as a swipe left would";
  Input::QueueKey(KeyCode::Right, false);
  Frame(2);
  EXPECT_NEAR(probe->drag, 0.0f, 1e-3f);

  // A press on the screen lands on the touch area (the HUD catches nothing) and is a tap.
  Frame(30);
  Input::QueuePointer(InputEvent::Type::PointerDown, Vec2(270, 300));
  Frame();
  EXPECT_TRUE(probe->touch);
  Input::QueuePointer(InputEvent::Type::PointerUp, Vec2(270, 300));
  Frame();
}

// However many motion events the mouse or the panel sends in a frame, a drag moves the sensor by
// the frame's whole movement: 20 px in a frame is one speed as 1, 2 or 4 events. The speed is in
// reference pixels, for the screen as it is now: after a resize to twice the size, the same 20 px
// are half as far.
TEST_F(RaceScreenTest, DragSpeedIsOneSpeedHoweverTheMovesArriveAndFollowsTheWindowSize) {
  Load(0, 5);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  SensorProbe* probe = GameObject::Create("Probe")->AddComponent<SensorProbe>(manager->touchSensor());
  struct Case {
    int events;
    int w, h;
  };
  for (Case c : {Case{1, 540, 960}, Case{2, 540, 960}, Case{4, 540, 960}, Case{2, 1080, 1920}}) {
    SCOPED_TRACE(std::to_string(c.events) + " events a frame at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    Input::SetScreenSize(c.w, c.h);
    Vec2 finger(c.w * 0.8f, c.h * 0.3f);
    Input::QueuePointer(InputEvent::Type::PointerDown, finger);
    Frame();
    finger.x -= 200;  // past the drag threshold: the drag begins
    Input::QueuePointer(InputEvent::Type::PointerMove, finger);
    Frame();
    for (int k = 1; k <= c.events; ++k)
      Input::QueuePointer(InputEvent::Type::PointerMove, finger - Vec2(20.0f * k / c.events, 0));
    Frame();
    const float diagonal = std::sqrt(static_cast<float>(c.w * c.w + c.h * c.h));
    EXPECT_NEAR(probe->drag, 20.0f * TouchSensor::REFERENCE_DIAGONAL / diagonal / DT, 0.5f);
    Input::QueuePointer(InputEvent::Type::PointerUp, finger - Vec2(20, 0));
    Frame();
  }
}
