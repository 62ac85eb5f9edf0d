// What makes the race readable at a glance, rendered offscreen and checked at points projected
// from the game's state: each tower's own sky, core and fog, the blob shadow under the player's
// ball, the ring and the name labels in a crowd of balls, the height track's crumbled foot and
// goal, the jump-experience popup, and the key hints beside the tutorial's line.
#include <algorithm>
#include <string>
#include <vector>

#include "BallProbe.h"
#include "RaceScreenFixture.h"
#include "balls/Game07BallShadows.h"
#include "platform/render/CylinderOccluder.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "race/Game07DeviceHint.h"
#include "race/Game07NameLabelLayout.h"
#include "race/Game07SkyGradient.h"
#include "race/Game07TowerLook.h"
#include "scenes/CommonStyle.h"

using namespace platform;
using Manager = Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07BallShadows;
using Game07SceneGroup::Game07SkyGradient;
using Game07SceneGroup::Game07StageBallProbe;
using Game07SceneGroup::Game07TowerLook;

namespace {

const Color WHITE = Color::White();

// Hue in degrees (0-360) of a colour.
float Hue(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  if (mx - mn < 1e-4f) return 0.0f;
  float h = 0.0f;
  if (mx == c.r)
    h = std::fmod((c.g - c.b) / (mx - mn), 6.0f);
  else if (mx == c.g)
    h = (c.b - c.r) / (mx - mn) + 2.0f;
  else
    h = (c.r - c.g) / (mx - mn) + 4.0f;
  h *= 60.0f;
  return h < 0.0f ? h + 360.0f : h;
}

float HueDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360.0f - d);
}

// The tower (0-4) whose colour, picked by `of`, is nearest to c: by hue, or by colour.
template <class Of>
int NearestTower(Color c, Of of, bool byHue) {
  int best = -1;
  float bestD = 1e9f;
  for (int k = 0; k < Manager::STAGE_MAX; ++k) {
    const Color t = of(Game07TowerLook::Of(k));
    const float d =
        byHue ? HueDistance(Hue(c), Hue(t)) : std::fabs(c.r - t.r) + std::fabs(c.g - t.g) + std::fabs(c.b - t.b);
    if (d < bestD) {
      bestD = d;
      best = k;
    }
  }
  return best;
}

bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

class RaceLookTest : public RaceScreenGlTest {
 protected:
  // The 3D scene alone (no HUD), row 0 at the top.
  static ImageData Render3d() {
    Renderer::RenderCameras();
    gl->Finish();
    return gl->ReadPixels();
  }
  static void ShowBalls(bool shown) {
    for (int i = 0; i < Manager::BALL_MAX; ++i)
      if (GameObject* m = manager->ball(i)->gobjModel()) m->SetActive(shown);
  }
  // Where a world point lands on the screen: bottom-left origin pixels, and ahead of the camera.
  Vec3 Screen3(Vec3 world) const { return Cam()->WorldToScreenPoint(world); }
  // The core's radius: its top's, a round disc (the wall is a polygon turned to the camera).
  static float CoreRadius() {
    GameObject* top = Engine::Get().FindObject("TowerCoreTop");
    return top ? top->GetComponent<MeshRenderer>()->worldBounds().extents().x : 0.0f;
  }
  // A world point on the tower's frame: virtual (x, y) at radius r.
  static Vec3 OnTower(float x, float y, float r) {
    const float th = Manager::CalcVrtlPosX2TowerAng(x) * DEG2RAD;
    return manager->transform().TransformPoint(Vec3(r * std::cos(th), y, r * std::sin(th)));
  }
};

// ---------------------------------------------------------------------------------------------
// Each of the five towers in its own look.

class TowerLookTest : public RaceLookTest, public ::testing::WithParamInterface<int> {};

TEST_P(TowerLookTest, SkyCoreFogAndTheShadowUnderThePlayersBall) {
  const int stage = GetParam();
  const Game07TowerLook& look = Game07TowerLook::Of(stage);
  Load(stage, 11);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  Frame(40);
  Grab("tower_" + std::to_string(stage + 1));
  Ball* p = Player();

  // The sky: the top-left corner (nothing of the tower reaches it) is this tower's sky and no other's.
  ShowBalls(false);
  const ImageData scene = Render3d();
  const Color sky = Pixel(scene, 2, 957);
  EXPECT_EQ(NearestTower(
                sky, [](const Game07TowerLook& l) { return l.skyTop; }, false),
            stage);
  EXPECT_LT(Diff(sky, look.skyTop), 0.3f);

  // The core: straight ahead of the camera above the player's ball, where its column is open in
  // two rows (nothing in front of the core), the core shows in this tower's colour.
  const float coreR = CoreRadius();
  ASSERT_GT(coreR, 0.0f);
  const int cx = static_cast<int>(std::floor(p->posX()));
  int checked = 0;
  for (float y = std::floor(p->posY()) + 1.5f; y < p->posY() + 6.0f && checked < 2; y += 1.0f) {
    const int iy = static_cast<int>(std::floor(y));
    const auto& t = manager->terrain();
    if (t.GetCell(cx, iy) != 0 || t.GetCell(cx, iy + 1) != 0) continue;
    const Vec3 s = Screen3(OnTower(cx + 0.5f, y, coreR));
    if (s.x < 40 || s.x > 500 || s.y < 100 || s.y > 860) continue;
    const Color c = Pixel(scene, s.x, s.y);
    EXPECT_EQ(NearestTower(
                  c, [](const Game07TowerLook& l) { return l.core; }, true),
              stage)
        << "core pixel at " << s.x << "," << s.y << " hue " << Hue(c);
    ++checked;
  }
  EXPECT_GE(checked, 1) << "no open stretch of the core above the ball";

  // The fog: along the left edge, the first pixel whose ray meets the ground far away (past 100
  // units) moves toward the sky's foot when fogged; the player's ball, near, does not change.
  ShowBalls(true);
  const Vec2 ballPx = ScreenOf(BallCentre(p));
  Vec2 farPx{-1, -1};
  const Vec3 eye = Cam()->transform().position();
  for (float sy = 900; sy > 100 && farPx.x < 0; sy -= 4) {
    const Vec3 dir = glm::normalize(Cam()->ScreenToWorldPoint(Vec3(3, sy, 10.0f)) - eye);
    if (dir.y >= -1e-3f) continue;
    const float d = -eye.y / dir.y;
    const Vec3 hit = eye + dir * d;
    if (d > 100.0f && std::fabs(hit.x) < 190.0f && std::fabs(hit.z) < 190.0f) farPx = Vec2(3, sy - 8);
  }
  ASSERT_GE(farPx.x, 0) << "no far ground at the left edge";
  const ImageData fogged = Render3d();
  const Color fogColor = RenderSettings::fogColor();
  const Vec4 fogParams = RenderSettings::fogParams();
  RenderSettings::ClearFog();
  const ImageData clear = Render3d();
  RenderSettings::SetFog(fogColor, fogColor.a, fogParams.x, fogParams.x + 1.0f / fogParams.y, fogParams.z,
                         fogParams.z + 1.0f / fogParams.w);
  EXPECT_LT(Diff(Pixel(fogged, farPx.x, farPx.y), look.skyBottom),
            0.7f * Diff(Pixel(clear, farPx.x, farPx.y), look.skyBottom));
  EXPECT_LT(Diff(Pixel(fogged, ballPx.x, ballPx.y), Pixel(clear, ballPx.x, ballPx.y)), 0.03f);

  // The shadow: on the surface straight below the ball, a soft dark blob where the game puts it.
  GameObject* shadow = Engine::Get().FindObject("BallShadow" + std::to_string(manager->playerBallIdx()));
  ASSERT_NE(shadow, nullptr);
  ASSERT_TRUE(shadow->activeSelf());
  const float surface = Game07BallShadows::SurfaceBelow(manager->terrain(), p->posX(), p->posY());
  EXPECT_NEAR(shadow->transform().position().y, manager->transform().position().y + surface, 0.05f);
  const Vec3 sc = Screen3(OnTower(p->posX(), surface, p->vtrl2PosRds()));
  const ImageData with = Render3d();
  shadow->SetActive(false);
  const ImageData without = Render3d();
  shadow->SetActive(true);
  int darker = 0;
  for (int dy = -12; dy <= 12; dy += 2)
    for (int dx = -16; dx <= 16; dx += 2) {
      const Color a = Pixel(with, sc.x + dx, sc.y + dy), b = Pixel(without, sc.x + dx, sc.y + dy);
      if (a.r + a.g + a.b < b.r + b.g + b.b - 0.06f) ++darker;
    }
  EXPECT_GE(darker, 6) << "no shadow around " << sc.x << "," << sc.y;
}

INSTANTIATE_TEST_SUITE_P(EveryTower, TowerLookTest, ::testing::Range(0, Manager::STAGE_MAX),
                         [](const ::testing::TestParamInfo<int>& i) { return "Tower" + std::to_string(i.param + 1); });

// The core's pattern is worked out in whole texels; it must give exactly what the tile's own
// definition gives at each texel's centre (u, v in the tile, v down from its top, in the 255 grey
// steps of a picture), for every texel of every tower's tile. A quad of four tiles, two pixels a
// texel, is drawn white where the two greys are the same number and black where they are not.
TEST_F(RaceLookTest, TheCoresPatternIsTheTileAtEachTexelsCentre) {
  const char* definitions[] = {
      "float Grey(float u, float v) {\n"
      "  float cv = fract(v * 2.0), cu = fract(u + (v >= 0.5 ? 0.5 : 0.0));\n"
      "  return (cv < 0.16 || cu < 0.08) ? 0.62 : 1.0;\n"
      "}\n",
      "float Grey(float u, float v) { return ((u < 0.5) != (v < 0.5)) ? 0.8 : 1.0; }\n",
      "float Grey(float u, float v) { return v < 0.3 ? 1.0 : (v < 0.38 ? 0.6 : 0.84); }\n",
      "float Grey(float u, float v) {\n"
      "  float d = abs(u - 0.5) + abs(v - 0.5);\n"
      "  return d < 0.42 ? 1.0 : (d < 0.5 ? 0.62 : 0.82);\n"
      "}\n",
      "float Grey(float u, float v) { return mod(u + v, 0.5) < 0.2 ? 0.74 : 1.0; }\n",
  };
  const std::string atCentres =
      "vec4 Pattern(vec2 uv) {\n"
      "  vec2 t = (floor(fract(uv) * 64.0) + 0.5) / 64.0;\n"
      "  float g = floor(Grey(t.x, 1.0 - t.y) * 255.0 + 0.5) / 255.0;\n"
      "  return vec4(g, g, g, 1.0);\n"
      "}\n";
  Engine::Reset();
  Renderer::Install();
  auto* eye = GameObject::Create("Camera");
  eye->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
  auto* cam = eye->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(4.8f);  // 100 pixels a unit
  cam->SetBackgroundColor(Color::Bytes(255, 0, 255));
  // 512 x 512 pixels, a little off the pixel grid: four tiles of 64 texels each way.
  auto* quad = GameObject::Create("Quad");
  quad->transform().SetPosition(Vec3(0.013f, -0.027f, 0.0f));
  quad->transform().SetLocalScale(Vec3(5.12f, 5.12f, 1.0f));
  MaterialPtr mat = Material::Create(Color::White(), false);
  mat->SetMainTextureScale(Vec2(4.0f, 4.0f));
  quad->AddComponent<MeshRenderer>(Mesh::Create(primitives::Quad()), mat);
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE("pattern " + std::to_string(k));
    mat->SetPattern(std::make_shared<const std::string>(
        "#define Grey DefinedGrey\n#define Pattern DefinedPattern\n" + std::string(definitions[k]) + atCentres +
        "#undef Grey\n#undef Pattern\n#define Pattern WorkedOutPattern\n" +
        *Game07TowerLook::PatternShader(static_cast<Game07TowerLook::Pattern>(k)) +
        "#undef Pattern\n"
        "vec4 Pattern(vec2 uv) { return DefinedPattern(uv) == WorkedOutPattern(uv) ? vec4(1.0) : vec4(0.0, 0.0, 0.0, "
        "1.0); }\n"));
    const ImageData got = Render3d();
    int same = 0, differ = 0;
    for (size_t i = 0; i < got.rgba.size(); i += 4) {
      if (got.rgba[i] == 255 && got.rgba[i + 1] == 255) ++same;
      if (got.rgba[i] == 0) ++differ;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(same, 510 * 510);
  }
}

// The core's wall turns with the camera (wide faces across the middle of the view); its pattern
// must not: on the checked tower each open cell ahead shows its four squares, split at the
// cell's middle, whichever face of the wall it falls on.
TEST_F(RaceLookTest, TheCoresPatternStaysOnTheCellsAsTheWallTurns) {
  Load(1, 11);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  Frame(40);
  // The camera follows the ball round the tower: off a cell's middle, so the wall turns by no
  // whole number of cells.
  Game07StageBallProbe::Place(*Player(), Player()->posX() + 0.3f, Player()->posY());
  Frame(1);
  ShowBalls(false);
  const ImageData scene = Render3d();
  const float coreR = CoreRadius();
  auto light = [&](float x, float y) {
    const Vec3 s = Screen3(OnTower(x, y, coreR));
    const Color c = Pixel(scene, s.x, s.y);
    return c.r + c.g + c.b;
  };
  const Ball* p = Player();
  const auto& t = manager->terrain();
  int cells = 0;
  for (int cx = static_cast<int>(std::floor(p->posX())) - 1; cx <= static_cast<int>(std::floor(p->posX())) + 1; ++cx)
    for (int iy = static_cast<int>(std::floor(p->posY())) + 1; iy < p->posY() + 5.0f; ++iy) {
      // Open in front (no block, nor one below or above reaching over) and well inside the view.
      if (t.GetCell(cx, iy) != 0 || t.GetCell(cx, iy + 1) != 0 || t.GetCell(cx, iy - 1) != 0) continue;
      const Vec3 a = Screen3(OnTower(cx + 0.1f, iy + 0.1f, coreR)), b = Screen3(OnTower(cx + 0.9f, iy + 0.9f, coreR));
      if (std::min(a.x, b.x) < 40 || std::max(a.x, b.x) > 500 || std::min(a.y, b.y) < 100 || std::max(a.y, b.y) > 860)
        continue;
      SCOPED_TRACE("cell " + std::to_string(cx) + "," + std::to_string(iy));
      for (float v : {0.25f, 0.75f}) {
        // Within each half of the cell one square (a little light changes across it); the two differ.
        const float left = light(cx + 0.1f, iy + v), right = light(cx + 0.9f, iy + v);
        EXPECT_NEAR(light(cx + 0.4f, iy + v), left, 0.04f * left);
        EXPECT_NEAR(light(cx + 0.6f, iy + v), right, 0.04f * right);
        EXPECT_GT(std::fabs(left - right), 0.08f * std::max(left, right));
      }
      ++cells;
    }
  EXPECT_GE(cells, 2) << "too few open cells ahead";
}

// What the core hides is left out of the frame: the sky's hole, and whatever lies wholly behind
// the core (its occluder; what lies partly behind it is drawn after it); and the sky below the
// rows the ground certainly covers. With the camera's clear colour made loud, no pixel of it shows
// anywhere from the countdown's fly-in through the race to the goal orbit over the top, and the
// frame is the same pixel for pixel with the occluder switched off, and within a grey step of
// the whole sky (its pieces' colours are interpolated from other corners; a confetti over the
// clear colour would hide it from the first check), while the hole and the foot are really cut in
// most of those frames and things really are left out in some.
TEST_F(RaceLookTest, WhatTheCoreHidesIsAlwaysBehindIt) {
  Load(0, 12);
  AttachBot(4);
  ASSERT_TRUE(RunUntil([] { return manager->IsCountdown(); }));
  const Color loud = Color::Bytes(255, 0, 255);
  int looked = 0, holed = 0, footless = 0, occluded = 0;
  for (int f = 0; f < 60 * 400 && !(manager->IsResult() && !manager->IsClearDrct()); ++f) {
    Frame();
    if (f % 23 != 0) continue;
    const std::string when = "frame " + std::to_string(f) + (manager->IsClearDrct() ? " of the goal orbit" : "");
    Cam()->SetBackgroundColor(loud);
    const ImageData scene = Render3d();
    const int hidden = Renderer::lastFrameStats().hiddenRenderers;
    int shown = 0;
    for (size_t i = 0; i < scene.rgba.size(); i += 4)
      if (scene.rgba[i] == 255 && scene.rgba[i + 1] == 0 && scene.rgba[i + 2] == 255) ++shown;
    ASSERT_EQ(shown, 0) << when;
    ++looked;
    if (GameObject* sky = Engine::Get().FindObject("SkyGradient")) {
      auto* r = sky->GetComponent<MeshRenderer>();
      const MeshPtr cut = r->mesh();
      if (cut->triangleCount() > 2) ++holed;
      if (cut->bounds().min.y > -0.49f) ++footless;
      const Game07TowerLook& look = Game07TowerLook::Of(0);
      r->SetMesh(Mesh::Create(Game07SkyGradient::Mesh(look.skyTop, look.skyBottom, nullptr)));
      const ImageData full = Render3d();
      r->SetMesh(cut);
      int off = 0;
      for (size_t i = 0; i < scene.rgba.size(); ++i) off += std::abs(scene.rgba[i] - full.rgba[i]) > 1 ? 1 : 0;
      ASSERT_EQ(off, 0) << when << ": the sky in pieces differs from the whole sky";
    }
    auto* occluder = Engine::Get().FindObject("TowerCore")->GetComponent<CylinderOccluder>();
    ASSERT_NE(occluder, nullptr);
    if (hidden > 0) ++occluded;
    occluder->SetEnabled(false);
    const ImageData whole = Render3d();
    occluder->SetEnabled(true);
    ASSERT_EQ(Renderer::lastFrameStats().hiddenRenderers, 0);
    ASSERT_EQ(scene.rgba, whole.rgba) << when << ": " << hidden << " left out";
  }
  EXPECT_GT(looked, 40);
  EXPECT_GT(holed, looked * 3 / 4);
  EXPECT_GT(footless, looked * 3 / 4);
  EXPECT_GT(occluded, 3);
}

// ---------------------------------------------------------------------------------------------
// A crowd of balls on the player's.

TEST_F(RaceLookTest, InACrowdThePlayersBallIsRingedAndEveryLabelReadable) {
  Load(2, 9);
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing(); }));
  Frame(30);
  Ball* p = Player();
  // Two opponents on the player's own spot, one either side, one a column and a half round the
  // tower (behind the player's, as the tower curves away from the camera).
  const float offsets[4][2] = {{0.0f, 0.0f}, {-0.3f, 0.1f}, {0.3f, 0.05f}, {1.5f, 0.0f}};
  for (int i = 0, k = 0; i < Manager::BALL_MAX; ++i)
    if (i != manager->playerBallIdx()) {
      Game07StageBallProbe::Place(*manager->ball(i), p->posX() + offsets[k][0], p->posY() + offsets[k][1]);
      ++k;
    }
  Frame();
  const ImageData img = Grab("crowd");

  // The ring: centred on the player's ball, a little wider than it, its white band drawn.
  GameObject* ringObj = Engine::Get().FindObject("PlayerRing");
  ASSERT_NE(ringObj, nullptr);
  ASSERT_TRUE(ringObj->activeSelf());
  const UiRect ring = ringObj->GetComponent<RectTransform>()->screenRect();
  const Vec2 centre = ScreenOf(BallCentre(p));
  EXPECT_NEAR(ring.center().x, centre.x, 2.0f);
  EXPECT_NEAR(ring.center().y, centre.y, 2.0f);
  const Vec2 edge = ScreenOf(BallCentre(p) + Cam()->transform().right() * 0.25f);
  EXPECT_GT(ring.width, 2.0f * glm::length(edge - centre) * 1.2f);
  const float band = ring.width * 0.5f * 0.84f;
  int white = 0;
  for (Vec2 d : {Vec2(-band, 0), Vec2(band, 0), Vec2(0, -band)})
    if (Diff(Pixel(img, centre.x + d.x, centre.y + d.y), WHITE) < 0.2f) ++white;
  EXPECT_GE(white, 2) << "the ring's band is not drawn";

  // The labels: inside the screen above the banner, apart from each other, each still over its ball's x; the
  // player's right above its ball; those behind the player's faded, the others in full.
  const float playerDepth = Cam()->WorldToViewportPoint(p->transform().position() + Vec3(0, 0.75f, 0)).z;
  std::vector<UiRect> rects;
  int faded = 0, full = 0;
  for (int i = 0; i < Manager::BALL_MAX; ++i) {
    Ball* b = manager->ball(i);
    Image* frame = manager->_imageBallNameFrames[manager->nameMarkerPri(i)];
    if (!frame->gameObject().activeSelf()) continue;
    SCOPED_TRACE(manager->ballName(i));
    const UiRect r = frame->rectTransform()->screenRect();
    EXPECT_GE(r.x, 0.0f);
    EXPECT_GE(r.y, Game07SceneGroup::Game07NameLabelLayout::FOOT_CLEAR * 0.5f);  // above the banner (half scale)
    EXPECT_LE(r.x + r.width, 540.0f);
    EXPECT_LE(r.y + r.height, 960.0f);
    for (const UiRect& o : rects) EXPECT_FALSE(Overlap(r, o));
    rects.push_back(r);
    const Vec3 v = Cam()->WorldToViewportPoint(b->transform().position() + Vec3(0, 0.75f, 0));
    EXPECT_NEAR(r.center().x, v.x * 540.0f, 1.5f);
    if (b == p) {
      EXPECT_NEAR(r.y, v.y * 960.0f, 1.5f);
    }
    const bool behind = b != p && v.z > playerDepth + Game07SceneGroup::Game07NameLabelLayout::BEHIND_DEPTH;
    const int ink = CountNear(img, r, WHITE, 0.12f);
    if (behind) {
      EXPECT_LT(ink, 10) << "a label behind the player's is not faded";
      ++faded;
    } else {
      EXPECT_GT(ink, 30) << "a label in front has no full-strength ink";
      ++full;
    }
  }
  EXPECT_EQ(rects.size(), 5u);
  EXPECT_GE(faded, 1);
  EXPECT_GE(full, 3);
}

// ---------------------------------------------------------------------------------------------
// Feedback: the crumbled foot of the height track, its goal, the jump-experience popup.

TEST_F(RaceLookTest, TheTrackShowsTheCrumbledFootAndTheGoalAndThePopupShows) {
  Load(1, 7);
  AttachBot(4);
  // The popup's picture is up over the scene the first time a jump earns it.
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing() && manager->jumpExpPopupIdx() >= 0; }));
  Frame();
  {
    const ImageData img = Grab("feedback_popup");
    Image* popup = manager->_imageJumpExp;
    ASSERT_TRUE(popup->gameObject().activeInHierarchy());
    ASSERT_NE(popup->sprite(), nullptr);
    const UiRect pr = popup->rectTransform()->screenRect();
    const ImageData scene = Render3d();
    int covered = 0, total = 0;
    for (float y = pr.y; y < pr.y + pr.height; y += 3)
      for (float x = pr.x; x < pr.x + pr.width; x += 3, ++total)
        if (Diff(Pixel(img, x, y), Pixel(scene, x, y)) > 0.2f) ++covered;
    EXPECT_GT(covered, total / 8) << "the popup hardly shows";  // its word, not its whole rectangle
  }

  // Later, with the foot of the tower crumbling away.
  ASSERT_TRUE(RunUntil([] { return manager->IsRacing() && Manager::blockDownTimer() > 14.0f; }));
  Frame();
  const ImageData img = Grab("feedback");

  GameObject* track = Engine::Get().FindObject("HeightTrack");
  ASSERT_NE(track, nullptr);
  const UiRect tr = track->GetComponent<RectTransform>()->screenRect();
  const float sf = track->GetComponent<RectTransform>()->canvas()->scaleFactor();

  // The crumbled foot, in its red, reaches past every row the tower has lost (no block left in
  // it), and no more than two rows further (those still wobbling before they drop).
  auto gone = [](int y) {
    for (int x = 0; x < Manager::CELL_SIZE_X; ++x)
      if (!manager->terrain().IsCellEmpty(x, y)) return false;
    return true;
  };
  int lost = 0;
  while (gone(lost)) ++lost;
  EXPECT_GE(lost, 2);
  const UiRect fill = Engine::Get().FindObject("Crumbled")->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(fill.y, tr.y, 1.0f);
  const float fillRows = (fill.height / sf - Manager::MARKER_MAP_START_OFS) / Manager::MARKER_MAP_MOVE_LEN *
                         static_cast<float>(manager->stageFloorMax());
  EXPECT_GE(fillRows, lost - 0.05f);
  EXPECT_LE(fillRows, lost + 2.0f);
  const UiRect inner{fill.x + 4, fill.y + 4, fill.width - 8, fill.height - 8};
  EXPECT_GT(CountNear(img, inner, Color::Bytes(214, 84, 64), 0.25f), inner.width * inner.height * 0.5f);

  // The goal: a gold disc where a ball at the top would have its marker.
  const UiRect goal = Engine::Get().FindObject("GoalMark")->GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(
      goal.center().y,
      tr.y + Manager::CalcMarkerPosY(static_cast<float>(manager->stageFloorMax()), manager->stageFloorMax()) * sf,
      1.0f);
  EXPECT_GT(CountNear(img, goal, Color::Bytes(255, 200, 40), 0.2f), goal.width * goal.height * 0.4f);
}

// ---------------------------------------------------------------------------------------------
// Device hints.

TEST_F(RaceLookTest, TheTutorialLineGetsTheKeyOrButtonOfTheDeviceUsedLast) {
  Load(0, 5);
  ASSERT_TRUE(RunUntil([] { return manager->isTutoTextShown() && manager->tutoText() == Manager::TUTO_TEXT0; }));
  GameObject* cap = Engine::Get().FindObject("DeviceHint");
  ASSERT_NE(cap, nullptr);
  Text* key = cap->transform().Find("Key")->gameObject().GetComponent<Text>();
  const UiRect line = manager->_textTuto->rectTransform()->screenRect();
  EXPECT_FALSE(cap->activeSelf()) << "the pointer is the device until a key is pressed";

  struct Case {
    const char* name;
    KeyCode key;  // None: the mouse wheel turned
    const char* hint;
  };
  // Keys that do nothing in the race, so the tutorial stays on its first line.
  for (const Case& c : {Case{"keys", KeyCode::Up, "Space"}, Case{"pad", KeyCode::GamepadDpadUp, "A"},
                        Case{"pointer", KeyCode::None, ""}}) {
    SCOPED_TRACE(c.name);
    if (c.key == KeyCode::None) {
      Input::QueueScroll(Vec2(270, 480), Vec2(0, 1));
      Frame();
    } else {
      Input::QueueKey(c.key, true);
      Frame();
      Input::QueueKey(c.key, false);
      Frame();
    }
    ASSERT_EQ(manager->tutoText(), Manager::TUTO_TEXT0);
    EXPECT_EQ(cap->activeSelf(), *c.hint != '\0');
    if (!cap->activeSelf()) continue;
    EXPECT_EQ(key->text(), c.hint);
    const ImageData img = Grab(std::string("hint_") + c.name);
    // The cap sits under the line, its white face and dark key text drawn.
    const UiRect r = cap->GetComponent<RectTransform>()->screenRect();
    EXPECT_LT(r.y + r.height, line.y + line.height * 0.5f);
    EXPECT_NEAR(r.center().x, line.center().x, 1.0f);
    EXPECT_GT(CountNear(img, r, WHITE, 0.1f), r.width * r.height * 0.3f);
    EXPECT_GT(CountNear(img, r, scenes::style::INK, 0.3f), 20);
  }
}

TEST(DeviceHintTest, EachLineHasItsHintOnKeysAndPadAndNoneForThePointer) {
  using H = Game07SceneGroup::Game07DeviceHint;
  using D = H::Device;
  struct Row {
    const char* line;
    D device;
    const char* hint;
  };
  for (const Row& r : {Row{Manager::TUTO_TEXT0, D::Keys, "Space"}, Row{Manager::TUTO_TEXT0, D::Pad, "A"},
                       Row{Manager::TUTO_TEXT0, D::Pointer, ""}, Row{Manager::TUTO_TEXT1, D::Keys, "\u2190 \u2192"},
                       Row{Manager::TUTO_TEXT1, D::Pad, "Stick"}, Row{Manager::TUTO_TEXT1, D::Pointer, ""},
                       Row{Manager::TUTO_TEXT2, D::Keys, ""}, Row{Manager::TUTO_TEXT2, D::Pad, ""}})
    EXPECT_EQ(H::HintFor(r.line, r.device), r.hint) << r.line << " " << static_cast<int>(r.device);
}
