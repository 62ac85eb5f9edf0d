#include "ui/UiFixture.h"

using namespace platform;

TEST(CanvasFit, MatchesWidthOnNarrowScreensAndHeightOtherwise) {
  struct Case {
    int w, h;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 1.0f},            // the reference
      {540, 960, 0.5f},              // same shape
      {720, 1600, 720 / 1080.0f},    // narrower than 9:16: width matched
      {1920, 1080, 1080 / 1920.0f},  // landscape: height matched
      {1200, 1920, 1.0f},            // wider than 9:16: height matched
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(c.w, c.h), c.scale) << c.w << "x" << c.h;
  EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(0, 0), 1.0f) << "a zero-size window must not divide by zero";
}

TEST_F(UiTest, ReferenceAreaIsCentredAndLetterboxed) {
  Input::SetScreenSize(1920, 1080);
  Canvas* canvas = CreateCanvas("Canvas");
  auto* full = CreateUiObject("Full", &canvas->transform());
  full->Stretch();
  UiRect r = full->screenRect();
  // 1080 x 1920 at 0.5625 px per unit is 607.5 x 1080, centred in 1920.
  EXPECT_NEAR(r.width, 607.5f, 1e-3);
  EXPECT_NEAR(r.height, 1080.0f, 1e-3);
  EXPECT_NEAR(r.x, (1920 - 607.5f) / 2, 1e-3);
  EXPECT_NEAR(r.y, 0.0f, 1e-3);
}

TEST_F(UiTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  Canvas* canvas = CreateCanvas("Canvas");
  auto* panel = CreateUiObject("Panel", &canvas->transform());
  panel->Place({0.5f, 0.5f}, {600, 400});
  // A bar stretched along the panel's top edge, 20 units in from each side, 50 high.
  auto* bar = CreateUiObject("Bar", &panel->transform());
  bar->SetAnchors({0, 1}, {1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({-40, 50});
  bar->SetAnchoredPosition({0, -10});
  EXPECT_EQ(bar->size(), Vec2(560, 50));
  Vec3 w[4];
  bar->GetWorldCorners(w);
  EXPECT_NEAR(w[0].x, -280, 1e-3);  // bottom-left
  EXPECT_NEAR(w[0].y, 200 - 10 - 50, 1e-3);
  EXPECT_NEAR(w[2].x, 280, 1e-3);  // top-right
  EXPECT_NEAR(w[2].y, 190, 1e-3);

  // The stretched bar follows its parent's size; the anchored point stays at the top edge.
  panel->SetSizeDelta({800, 600});
  bar->GetWorldCorners(w);
  EXPECT_NEAR(w[2].x, 380, 1e-3);
  EXPECT_NEAR(w[2].y, 290, 1e-3);

  // Screen corners: 1080 x 1920 screen, one pixel per unit, origin bottom-left.
  Vec2 s[4];
  bar->GetScreenCorners(s);
  EXPECT_NEAR(s[0].x, 540 - 380, 1e-3);
  EXPECT_NEAR(s[2].y, 960 + 290, 1e-3);
}

TEST_F(UiTest, TransformMovesScalesAndRotationsAgreeWithTheRectangle) {
  Canvas* canvas = CreateCanvas("Canvas");
  auto* item = CreateUiObject("Item", &canvas->transform());
  item->Place({1, 1}, {100, 100}, {-100, -100});
  EXPECT_NEAR(item->transform().localPosition().x, 440, 1e-3);

  // Moving through the transform (as "move to local position zero" does) moves the anchored position.
  item->transform().SetLocalPosition({0, 0, 0});
  EXPECT_NEAR(item->anchoredPosition().x, -540, 1e-3);
  EXPECT_NEAR(item->anchoredPosition().y, -960, 1e-3);
  item->transform().SetPosition(canvas->transform().TransformPoint({10, 20, 0}));
  EXPECT_NEAR(item->anchoredPosition().x, -530, 1e-3);

  // Scale and rotation come from the transform.
  item->transform().SetLocalScale({2, 2, 1});
  EXPECT_NEAR(item->screenRect().width, 200, 1e-3);
  item->transform().SetLocalEulerAngles({0, 0, 45});
  EXPECT_NEAR(item->screenRect().width, 200 * std::sqrt(2.0f), 1e-2);
  Vec2 local;
  ASSERT_TRUE(item->ScreenToLocal(canvas->CanvasToScreen({10, 20}), local));
  EXPECT_NEAR(glm::length(local), 0, 1e-3) << "the pivot maps back to the local origin";
}
