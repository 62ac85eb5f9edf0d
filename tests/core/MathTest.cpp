/*
 * Checks the vector maths and the transform hierarchy built on it. Its cases fix the conventions
 * other code relies on: forward is +z, right is +x, up is +y, and angles are in degrees. Rotations
 * are mostly compared by what they do to a vector, since two different quaternions can stand for
 * the same turn.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"

using namespace platform;

static void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, YawTurnsForwardTowardRightAndEulerOrderIsZThenXThenY) {
  ExpectNear(math::Euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(math::Euler(90, 0, 0) * Vec3(0, 0, 1), {0, -1, 0});  // pitch down
  // z first, then x, then y about the fixed axes.
  Quat q = math::Euler(30, 40, 50);
  // A quaternion product acts on a vector from right to left, so the z turn written last happens
  // first.
  Quat manual = math::AngleAxis(40, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(50, {0, 0, 1});
  ExpectNear(q * Vec3(1, 2, 3), manual * Vec3(1, 2, 3));
  ExpectNear(math::EulerAngles(q), {30, 40, 50}, 1e-3f);
  // Angles come back from 0 up to 360, so -10 returns as 350.
  ExpectNear(math::EulerAngles(math::Euler(-10, 200, 0)), {350, 200, 0}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAtTarget) {
  Quat q = math::LookRotation({1, 0, 1});
  ExpectNear(q * Vec3(0, 0, 1), glm::normalize(Vec3(1, 0, 1)));
  ExpectNear(q * Vec3(0, 1, 0), {0, 1, 0});
  // Looking along the up axis leaves no usable cross product for the right direction, so this
  // needs its own case.
  ExpectNear(math::LookRotation({0, 1, 0}) * Vec3(0, 0, 1), {0, 1, 0});  // straight up still works
}

TEST(Math, RoundingAndWrapping) {
  // Exact halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4.
  struct {
    float in, out;
  } cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {0.49f, 0}, {-0.51f, -1}};
  for (auto c : cases) EXPECT_EQ(math::RoundHalfEven(c.in), c.out) << c.in;
  EXPECT_FLOAT_EQ(math::Repeat(17.0f, 16.0f), 1.0f);
  // The result stays in the range from 0 to the length, where fmod would give -1.
  EXPECT_FLOAT_EQ(math::Repeat(-1.0f, 16.0f), 15.0f);
  EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(math::DeltaAngle(10, 350), -20);
}

TEST(Math, GradientInterpolatesColourAndAlphaSeparately) {
  // Alpha keys end at 0.5 while colour keys run to 1. At 0.5 the colour is halfway but alpha has
  // reached 0; at 0.25 alpha is halfway. Times before the first key take its value.
  Gradient g({{Color(1, 0, 0), 0.0f}, {Color(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.0f);
  EXPECT_FLOAT_EQ(g.Evaluate(-3).r, 1.0f);
  EXPECT_FLOAT_EQ(g.Evaluate(0.25f).a, 0.5f);
}

TEST(Transform, ParentingWithAndWithoutKeepingTheWorldPlacement) {
  // This test has no engine fixture, so it resets the shared world itself, before and after.
  Engine::Reset();
  auto* parent = GameObject::Create("p");
  parent->transform().SetLocalPosition({10, 0, 0});
  parent->transform().SetLocalRotation(math::Euler(0, 90, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  auto* a = GameObject::Create("a");
  a->transform().SetLocalPosition({0, 0, 1});
  // With true the world placement is kept, so the local scale has to become 0.5 under a parent
  // scaled by 2.
  a->transform().SetParent(&parent->transform(), true);
  ExpectNear(a->transform().position(), {0, 0, 1});
  ExpectNear(a->transform().lossyScale(), {1, 1, 1});
  auto* b = GameObject::Create("b");
  b->transform().SetLocalPosition({0, 0, 1});
  b->transform().SetParent(&parent->transform(), false);
  ExpectNear(b->transform().position(), {12, 0, 0});  // 90° yaw turns +z to +x, scaled by 2
  ExpectNear(parent->transform().InverseTransformPoint(b->transform().position()), {0, 0, 1});
  // The target is straight above a, which stands at (0, 0, 1), so forward becomes +y.
  a->transform().LookAt({0, 5, 1});
  ExpectNear(a->transform().forward(), {0, 1, 0});
  Engine::Reset();
}
