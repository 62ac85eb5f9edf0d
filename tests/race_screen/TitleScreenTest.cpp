// The title on screen, rendered offscreen and checked at points the scene's own state puts there:
// the towers where the camera projects them, the sky colour the list's position gives, the
// neighbours' pictures at the edges, Play live or dimmed.
#include <algorithm>
#include <vector>

#include "RaceScreenFixture.h"
#include "platform/render/MeshRenderer.h"
#include "progression/Game07Scene.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07TitleLayout.h"
#include "ui/SnapScrollRect.h"

using namespace platform;

namespace {

// Sums of channel differences within which a pixel counts as the colour meant.
constexpr float SKY_TOL = 0.06f;

class TitleScreenTest : public RaceScreenGlTest {
 protected:
  static Game07SceneGroup::Game07Scene* S() { return Title(); }
  // Screen pixel of the point of tower k's surface that faces the camera, `dy` above the camera's
  // height (a point of the tower clear of the labels).
  static Vec2 TowerFront(int k, float dy) {
    const Vec3 axis = S()->_trTowers[k]->position();
    const Vec3 p(axis.x, S()->cameraPos(0).y + dy, axis.z - TowerRadius(k));
    const Vec3 v = manager->_camera->WorldToScreenPoint(p);
    return {v.x, v.y};
  }
  // The radius of tower k's model, from what it draws.
  static float TowerRadius(int k) {
    std::vector<MeshRenderer*> parts;
    S()->_trTowers[k]->gameObject().GetComponentsInChildren(parts);
    float r = 0.0f;
    for (MeshRenderer* m : parts) r = std::max(r, m->worldBounds().extents().x);
    return r;
  }
  // Screen x of tower k's flank (dir -1 left, +1 right) at the camera's height: very nearly its
  // outline.
  static float TowerSide(int k, float dir) {
    const Vec3 axis = S()->_trTowers[k]->position();
    const Vec3 flank(axis.x + dir * TowerRadius(k), S()->cameraPos(0).y, axis.z);
    return manager->_camera->WorldToScreenPoint(flank).x;
  }
  static UiRect RectOf(const char* name) {
    return Engine::Get().FindObject(name)->GetComponent<RectTransform>()->screenRect();
  }
  static Color Sky() { return S()->_gradBG.Evaluate(S()->_srStageSel->GetScrollPrm() * 0.25f); }
  static float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
  // The hue family of a pixel, by its strongest channels.
  static bool Bluish(Color c) { return c.b > c.r + 0.15f && c.b > c.g; }
  static bool Greenish(Color c) { return c.g > c.r + 0.1f && c.g > c.b + 0.05f; }
  static bool Reddish(Color c) { return c.r > c.g + 0.2f && c.r > c.b + 0.05f; }
  static bool Purplish(Color c) { return c.b > c.g + 0.15f && c.r > c.g + 0.05f; }
  static bool Orangish(Color c) { return c.r > c.b + 0.3f && c.g > c.b; }
  // Near the left end of a button, clear of its caption.
  static Vec2 ButtonFace(const char* name) {
    const UiRect r = RectOf(name);
    return {r.x + r.width * 0.1f, r.y + r.height * 0.5f};
  }
};

TEST_F(TitleScreenTest, FirstTowerForANewPlayer) {
  LoadTitle(0, 1);
  Frame();
  const ImageData img = Grab("title_tower0");
  // The tower fills the middle, drawn in its blue; beside it the sky of tower 0.
  const Vec2 front = TowerFront(0, -1.4f);
  const Color c = Pixel(img, front.x, front.y);
  EXPECT_TRUE(Bluish(c)) << front.x << "," << front.y << ": " << c.r << " " << c.g << " " << c.b;
  const float towerLeft = TowerSide(0, -1.0f);
  ASSERT_GT(towerLeft, 40.0f) << "the tower leaves the edges to the sky";
  const UiRect frameL = RectOf("SideFrameL"), frameR = RectOf("SideFrameR");
  EXPECT_LE(Diff(Pixel(img, frameL.center().x, frameL.center().y), Sky()), SKY_TOL)
      << "nothing at the left edge on the first tower";
  // The right edge hints at tower 1 (green), and its arrow is there to press.
  EXPECT_GT(CountNear(img, frameR, Color::Bytes(55, 196, 89), 0.35f), 200);
  EXPECT_TRUE(Engine::Get().FindObject("ArrowR")->activeInHierarchy());
  EXPECT_FALSE(Engine::Get().FindObject("ArrowL")->activeInHierarchy());
  // Play is live: its face in the game's green, not dimmed.
  const Vec2 play = ButtonFace(scenes::GAME07_BUTTON_PLAY);
  EXPECT_TRUE(Greenish(Pixel(img, play.x, play.y)));
  EXPECT_GT(Pixel(img, play.x, play.y).g, 0.6f);
  // The rank card, top left: "RANK 1" in ink on white.
  EXPECT_GT(CountNear(img, RectOf("TextRank"), scenes::style::INK, 0.25f), 150);
}

TEST_F(TitleScreenTest, LastTowerForAPlayerWhoOpenedThemAll) {
  LoadTitle(4, 20);
  Frame();
  const ImageData img = Grab("title_tower4");
  EXPECT_TRUE(Reddish(Pixel(img, TowerFront(4, -1.4f).x, TowerFront(4, -1.4f).y)));
  const UiRect frameL = RectOf("SideFrameL"), frameR = RectOf("SideFrameR");
  EXPECT_LE(Diff(Pixel(img, frameR.center().x, frameR.center().y), Sky()), SKY_TOL)
      << "nothing at the right edge on the last tower";
  int purple = 0;
  for (float y = frameL.y; y < frameL.y + frameL.height; y += 2)
    purple += Purplish(Pixel(img, frameL.center().x, y)) ? 1 : 0;
  EXPECT_GT(purple, 20) << "the left edge hints at tower 3";
  EXPECT_FALSE(Engine::Get().FindObject("Lock4")->activeInHierarchy());
  const Vec2 play = ButtonFace(scenes::GAME07_BUTTON_PLAY);
  EXPECT_GT(Pixel(img, play.x, play.y).g, 0.6f);
}

TEST_F(TitleScreenTest, ALockedTowerIsDimmedWithItsRankAndPlayIsOff) {
  LoadTitle(2, 5);
  Frame();
  const Vec2 at = TowerFront(2, -1.4f);  // below the lock card, above Play
  const Color open = Pixel(Grab("title_tower2_open"), at.x, at.y);
  LoadTitle(2, 1);
  Frame();
  const ImageData img = Grab("title_locked");
  const Color locked = Pixel(img, at.x, at.y);
  EXPECT_TRUE(Orangish(open));
  EXPECT_LT(Luma(locked), Luma(open) * 0.8f) << "a locked tower is drawn darker";
  // The card says what opens it, in white on ink.
  const UiRect card = RectOf("Lock2");
  EXPECT_GT(CountNear(img, card, Color::White(), 0.15f), 1500);
  EXPECT_LE(Diff(Pixel(img, card.x + 40, card.y + 40), scenes::style::INK), 0.2f);
  // Play is dimmed (half transparent over the tower), and not interactable.
  EXPECT_FALSE(S()->_btnPlay->interactable());
  const Vec2 play = ButtonFace(scenes::GAME07_BUTTON_PLAY);
  EXPECT_LT(Pixel(img, play.x, play.y).g, 0.6f);
}

// A finger holds the list half-way between towers 1 and 2: the camera is between them, so each
// shows at one edge of the view with the sky between, and Play is off.
TEST_F(TitleScreenTest, HalfWayThroughASwipe) {
  LoadTitle(1, 20);
  const UiRect list = RectOf(scenes::GAME07_STAGE_SEL_LIST);
  const Vec2 from = list.center();
  Input::QueuePointer(InputEvent::Type::PointerDown, from);
  Frame();
  // The finger drags left until the list is half a page on (about half the screen's width).
  Vec2 finger = from;
  for (int i = 0; i < 200 && S()->_srStageSel->GetScrollPrm() < 1.5f; ++i) {
    finger.x -= i < 10 ? 20.0f : 2.0f;
    Input::QueuePointer(InputEvent::Type::PointerMove, finger);
    Frame();
  }
  Frame(3);  // the finger rests: the list stays where it is held
  const float p = S()->_srStageSel->GetScrollPrm();
  ASSERT_NEAR(p, 1.5f, 0.01f);
  const ImageData img = Grab("title_midscroll");
  // Tower 1's right flank at the left edge, tower 2's left flank at the right edge: where the
  // camera puts their outlines, and the sky in the middle.
  // (A row clear of the arrows and Play.)
  const float y = (RectOf("ArrowL").y + RectOf(scenes::GAME07_BUTTON_PLAY).max().y) * 0.5f;
  const float edge1 = TowerSide(1, 1.0f), edge2 = TowerSide(2, -1.0f);
  ASSERT_GT(edge1, 8.0f);
  ASSERT_LT(edge2, 532.0f);
  int green = 0, orange = 0;
  for (float x = 0.5f; x < edge1 - 2.0f; x += 1.0f) green += Greenish(Pixel(img, x, y)) ? 1 : 0;
  for (float x = edge2 + 2.0f; x < 540.0f; x += 1.0f) orange += Orangish(Pixel(img, x, y)) ? 1 : 0;
  EXPECT_GE(green, static_cast<int>(edge1 * 0.6f)) << "tower 1 up to " << edge1;
  EXPECT_GE(orange, static_cast<int>((540.0f - edge2) * 0.6f)) << "tower 2 from " << edge2;
  EXPECT_LE(Diff(Pixel(img, 270.0f, y), Sky()), SKY_TOL) << "the sky between the two towers";
  EXPECT_FALSE(S()->_btnPlay->interactable());
  Input::QueuePointer(InputEvent::Type::PointerUp, finger);
  ASSERT_TRUE(RunUntil([] { return S()->_srStageSel->isSnapFit(); }, 120));
  const float rest = S()->_srStageSel->GetScrollPrm();
  EXPECT_TRUE(rest == 1.0f || rest == 2.0f) << "let go half-way, it glides onto a tower: " << rest;
}

}  // namespace
