// A cylinder occluder leaves out what its tower certainly hides and nothing else: from every
// kind of view, the frame drawn with it is the frame drawn without it, pixel for pixel, and from
// the views where it can, it really leaves renderers out, and draws the ground it stands on only
// round the wall.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/CylinderOccluder.h"
#include "render/RenderFixture.h"

using namespace platform;

namespace {

constexpr int SIDES = 12;
constexpr float RADIUS = 2.0f, HEIGHT = 6.0f;

// A tower: a prism of SIDES faces round the y axis from y = -0.5 to 0.5, and a top `top` times as
// wide, if any (a narrower one leaves a ring open round it).
MeshData Tower(float top) {
  MeshData m;
  for (int i = 0; i <= SIDES; ++i) {
    const float a = 2.0f * PI * static_cast<float>(i) / SIDES;
    const Vec3 n(std::cos(a), 0.0f, std::sin(a));
    for (float y : {-0.5f, 0.5f}) {
      m.positions.push_back(Vec3(n.x * RADIUS, y, n.z * RADIUS));
      m.normals.push_back(n);
    }
  }
  for (uint32_t b = 0; b + 3 < m.positions.size(); b += 2)
    for (uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) m.indices.push_back(k);
  if (top > 0) {
    const auto centre = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back(Vec3(0.0f, 0.5f, 0.0f));
    m.normals.push_back(Vec3(0, 1, 0));
    for (int i = 0; i <= SIDES; ++i) {
      const float a = 2.0f * PI * static_cast<float>(i) / SIDES;
      m.positions.push_back(Vec3(std::cos(a) * RADIUS * top, 0.5f, std::sin(a) * RADIUS * top));
      m.normals.push_back(Vec3(0, 1, 0));
    }
    for (uint32_t i = 0; i < SIDES; ++i)
      for (uint32_t k : {centre, centre + 2 + i, centre + 1 + i}) m.indices.push_back(k);
  }
  return m;
}

class OccluderTest : public GlRenderTest {
 protected:
  // The tower at the origin, its foot on y = 0, as its occluder, on a wide ground; and a lattice
  // of small cubes round it, near its wall and farther out, from its foot to above its top, in
  // three colours.
  CylinderOccluder* Build(float top) {
    GameObject* tower = GameObject::Create("Tower");
    tower->transform().SetPosition({0, HEIGHT * 0.5f, 0});
    tower->transform().SetLocalScale({1, HEIGHT, 1});
    tower->AddComponent<MeshRenderer>(Mesh::Create(Tower(top)), Material::Create(Color(0.8f, 0.7f, 0.6f, 1)));
    auto* o = tower->AddComponent<CylinderOccluder>();
    const float inscribed = RADIUS * std::cos(PI / SIDES);
    o->SetShape({inscribed, inscribed * top, RADIUS, -0.5f, 0.5f});
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition({0, -0.15f, 0});
    ground->transform().SetLocalScale({60, 0.3f, 60});
    ground->AddComponent<MeshRenderer>(Mesh::Create(primitives::Cube()), Material::Create(Color(0.4f, 0.6f, 0.3f, 1)));
    const MeshPtr cube = Mesh::Create(primitives::Cube(0.35f));
    const Color colours[3] = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.8f, 0.3f, 1}, {0.2f, 0.3f, 0.9f, 1}};
    const float radii[3] = {2.35f, 3.0f, 3.8f};
    for (int k = 0; k < 3; ++k) {
      const MaterialPtr mat = Material::Create(colours[k]);
      for (int h = 0; h < 8; ++h)
        for (int d = 0; d < 360; d += 15) {
          const float a = static_cast<float>(d + 7 * k) * DEG2RAD;
          MakeCube({std::cos(a) * radii[k], 0.5f + static_cast<float>(h), std::sin(a) * radii[k]}, mat, cube);
        }
    }
    return o;
  }
  static ImageData Draw() {
    Renderer::RenderCameras();
    gl->Finish();
    return gl->ReadPixels();
  }
};

TEST_F(OccluderTest, LeavesOutOnlyWhatTheTowerCertainlyHides) {
  using Adjust = std::function<void(Camera&, CylinderOccluder&)>;
  struct Case {
    const char* what;
    Vec3 eye, target;
    float top = 1;            // the top's width, of the wall's
    int hides = 21;           // at least so many cubes are left out (0: none)
    bool around = false;      // the ground is drawn round the wall's pixels
    Adjust adjust = nullptr;  // before the frames are drawn
  };
  const Adjust roll = [](Camera& c, CylinderOccluder&) { c.transform().Rotate(Vec3(0, 0, 35)); };
  const Adjust nearPlane = [](Camera& c, CylinderOccluder&) { c.SetClipPlanes(2.5f, 100); };
  const Adjust farPlane = [](Camera& c, CylinderOccluder&) { c.SetClipPlanes(0.3f, 5.8f); };
  const Adjust ortho = [](Camera& c, CylinderOccluder&) {
    c.SetOrthographic(true);
    c.SetOrthographicSize(6);
  };
  const Adjust otherCamera = [](Camera& c, CylinderOccluder& o) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    other->SetEnabled(false);
    o.SetCamera(other);
    EXPECT_FALSE(o.HoldsFor(c));
  };
  const Adjust tilt = [](Camera&, CylinderOccluder& o) { o.transform().SetLocalRotation(math::Euler(12, 0, 0)); };
  const std::vector<Case> cases = {
      {"level, from afar", {0, 3, -12}, {0, 3, 0}, 1, 21, true},
      {"level, looking down on the ground", {-2, 4, -9}, {1, 0, 0}, 1, 21, true},
      {"level, near the wall", {0, 3, -3.3f}, {0, 3, 0}, 1, 21, true},
      {"from the foot up", {1, 0.3f, -5}, {0, 6, 0}, 1, 21, true},
      {"the far plane cuts the tower", {0, 0.5f, -4.5f}, {0, 2, 0}, 1, 6, true, farPlane},
      {"above the top", {0, 9, -8}, {0, 3, 0}},
      {"above an open top: the far wall's inside shows", {0, 8, -6}, {0, 3, 0}, 0},
      {"above an open top, from afar", {0, 10, -16}, {0, 2, 0}, 0},
      {"above a narrow top", {0, 10, -9}, {0, 3, 0}, 0.6f},
      {"over the open ring round a narrow top", {0.4f, 9, -1.75f}, {0, 0, 3}, 0.6f},
      {"over the middle of the top, looking down", {0.5f, 9, 0.2f}, {0, 0, 0.6f}},
      {"rolled", {-3, 4, -10}, {0, 3, 0}, 1, 21, false, roll},
      {"inside the wall", {0.3f, 3, 0}, {0, 3, -5}, 1, 0},
      {"below the foot", {0, -1, -8}, {0, 3, 0}, 1, 0},
      {"so near that the near plane cuts the wall", {0, 3, -4}, {0, 3, 0}, 1, 0, false, nearPlane},
      {"orthographic", {0, 3, -12}, {0, 3, 0}, 1, 0, false, ortho},
      {"made for another camera", {0, 3, -12}, {0, 3, 0}, 1, 0, false, otherCamera},
      {"tilted", {0, 3, -12}, {0, 3, 0}, 1, 0, false, tilt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    Renderer::Install();
    CylinderOccluder* occluder = Build(c.top);
    Camera* cam = MakeCamera(c.eye, c.target);
    cam->SetBackgroundColor(Color(0.1f, 0.1f, 0.1f, 1));
    if (c.adjust) c.adjust(*cam, *occluder);
    const ImageData with = Draw();
    const int hidden = Renderer::lastFrameStats().hiddenRenderers;
    EXPECT_EQ(Renderer::lastFrameStats().drawnAround, c.around ? 1 : 0);
    occluder->SetEnabled(false);
    const ImageData without = Draw();
    EXPECT_EQ(Renderer::lastFrameStats().hiddenRenderers, 0);
    EXPECT_EQ(Renderer::lastFrameStats().drawnAround, 0);
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    int differ = 0;
    for (size_t i = 0; i < with.rgba.size(); i += 4)
      if (with.rgba[i] != without.rgba[i] || with.rgba[i + 1] != without.rgba[i + 1] ||
          with.rgba[i + 2] != without.rgba[i + 2])
        ++differ;
    EXPECT_EQ(differ, 0) << hidden << " cubes left out";
    if (c.hides > 0)
      EXPECT_GE(hidden, c.hides);
    else
      EXPECT_EQ(hidden, 0);
  }
}

}  // namespace
