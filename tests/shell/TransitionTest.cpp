/*
 * Steps the screen transition with chosen frame times and checks its parameter, which is 1 when
 * the screen is covered and 0 when it is clear. Open therefore covers the screen and Close
 * uncovers it. The fixture loads the common scene with an empty splash, and CloseFully gives a
 * test a known uncovered start.
 */
#include <gtest/gtest.h>

#include "ShellFixture.h"

using namespace platform;
using namespace shelltest;
using CommonSceneGroup::Transition;

namespace {

// The common scene alone, with the splash kept out of the way so nothing else opens or closes.
class TransitionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Must follow the base SetUp, which registers the real scenes.
    SceneManager::Register("Splash", [] {});  // a controller-free splash: the transition is ours
    Load("Common");
    Frame(4);
    t = Transition::Instance();
    ASSERT_NE(t, nullptr);
  }
  std::string Label() const { return Engine::Get().FindObject("TextTest")->GetComponent<Text>()->text(); }
  // Seconds of unscaled time, at 100 frames per second, until `done`.
  template <class F>
  double SecondsUntil(F done) {
    int n = 0;
    // At the cap of 1000 frames the result is 10 seconds, so a transition that never ends fails
    // the caller's time check instead of hanging.
    while (!done() && n < 1000) {
      Frame(1, 0.01f);
      ++n;
    }
    return n * 0.01;
  }
  void CloseFully() {
    Transition::Close(0.25f);
    SecondsUntil([] { return Transition::IsEndClose(); });
  }
  Transition* t = nullptr;
};

TEST_F(TransitionTest, StartsCoveredIdleAndReadsOneInTheLabel) {
  EXPECT_TRUE(Transition::IsEndOpen());
  EXPECT_FALSE(Transition::IsEndClose());
  EXPECT_EQ(Label(), "1.000");
  EXPECT_EQ(Engine::Get().FindObject("Mask")->GetComponent<Image>()->color().a, 1.0f);
  EXPECT_EQ(t->transform().position(), Vec3(1000, 0, 0));
}

TEST_F(TransitionTest, OpenTakesTheRequestedTimeButNeverLessThanAQuarterSecond) {
  struct Case {
    float requested, seconds;
  };
  for (Case c : {Case{0.1f, 0.25f}, {0.0f, 0.25f}, {0.25f, 0.25f}, {1.0f, 1.0f}}) {
    CloseFully();
    Transition::Open(c.requested);
    // The tolerance is one frame of 0.01 s plus rounding.
    EXPECT_NEAR(SecondsUntil([] { return Transition::IsEndOpen(); }), c.seconds, 0.011) << c.requested;
    EXPECT_EQ(t->transitionPrm(), 1.0f);
  }
}

TEST_F(TransitionTest, CloseHidesTheObjectAndOpenIsNotEndedWhileOrAfterClosing) {
  Transition::Close(0.5f);
  Frame(1, 0.1f);
  EXPECT_FALSE(Transition::IsEndOpen()) << "closing";
  EXPECT_NEAR(t->transitionPrm(), 0.8f, 1e-5);
  EXPECT_EQ(Label(), "0.800");
  // 0.49 s of 0.5 s have now passed, which leaves 1 - 0.98 = 0.02.
  Frame(1, 0.39f);
  std::string before = Label();
  Frame(1, 0.1f);  // reaches 0: the object hides, the label keeps its last value
  EXPECT_TRUE(Transition::IsEndClose());
  EXPECT_FALSE(t->gameObject().activeSelf());
  EXPECT_FALSE(Transition::IsEndOpen());
  EXPECT_EQ(Label(), before);
  EXPECT_EQ(before, "0.020");
}

TEST_F(TransitionTest, OpenDuringACloseTurnsAroundWithoutAJump) {
  Transition::Close(0.25f);
  Frame(1, 0.1f);  // 1 -> 0.6
  Transition::Open(0.25f);
  Frame(1, 0.05f);  // 0.6 -> 0.8
  EXPECT_NEAR(t->transitionPrm(), 0.8f, 1e-5);
  // The time given is for the whole way between 0 and 1, so 0.1 s of 1 s takes off 0.1 wherever
  // the parameter stands.
  Transition::Close(1.0f);
  Frame(1, 0.1f);  // 0.8 -> 0.7
  EXPECT_NEAR(t->transitionPrm(), 0.7f, 1e-5);
  EXPECT_NEAR(Engine::Get().FindObject("Mask")->GetComponent<Image>()->color().a, 0.7f, 1e-5);
}

TEST_F(TransitionTest, OpenWhilePausedRunsOnUnscaledTimeAndRestoresTheTimeScale) {
  CloseFully();
  Time::SetTimeScale(0.0f);
  Transition::Open(0.25f);
  EXPECT_NEAR(SecondsUntil([] { return Transition::IsEndOpen(); }), 0.25, 0.011);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TransitionTest, WithoutTheTransitionEveryOperationIsHarmless) {
  Destroy(&t->gameObject());
  Frame();
  Transition::Open(0.25f);
  Transition::Close(0.25f);
  // Without an instance both are false, so neither can be read as the opposite of the other.
  EXPECT_FALSE(Transition::IsEndOpen());
  EXPECT_FALSE(Transition::IsEndClose());
  EXPECT_EQ(Log::ErrorCount(), 0) << "no \"is nothing\" search on each call";
}

}  // namespace
