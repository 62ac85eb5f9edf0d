/*
 * Checks camera projection, renderer visibility and mesh data by comparing them with values worked
 * out by hand. The camera tests map world points to viewport or screen and back on a 540 x 960
 * target. The visibility test steps the engine frame by frame, since isVisible answers for the
 * last frame, and the mesh tests inspect the data directly.
 */
#include "render/RenderFixture.h"

using namespace platform;

TEST_F(RenderTest, PerspectiveProjectionMapsViewToViewportAndBack) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->SetFieldOfView(60);
  // Half the view's height and width at the world origin, 10 units from the camera: 10 * tan(30°)
  // is about 5.77, and times 540/960 about 3.25. Points at these offsets must land exactly on the
  // viewport's borders.
  const float halfH = 10 * std::tan(30 * DEG2RAD), halfW = halfH * 540.0f / 960.0f;
  struct Case {
    Vec3 world;
    Vec3 viewport;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0.5f, 0.5f, 10}},     {{halfW, 0, 0}, {1, 0.5f, 10}},   // +x is to the right
      {{0, halfH, 0}, {0.5f, 1, 10}},                                      // +y is up
      {{-halfW, -halfH, 0}, {0, 0, 10}}, {{0, 0, -15}, {0.5f, 0.5f, -5}},  // behind: negative distance
  };
  for (const Case& c : cases) {
    Vec3 v = cam->WorldToViewportPoint(c.world);
    EXPECT_NEAR(v.x, c.viewport.x, 1e-4f) << c.world.x << "," << c.world.y << "," << c.world.z;
    EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
    EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
    // The point behind the camera, with its distance of -5, is left out of the round trip.
    if (v.z > 0) {
      Vec3 back = cam->ViewportToWorldPoint(v);
      EXPECT_NEAR(glm::length(back - c.world), 0.0f, 1e-3f);
    }
  }
  Vec3 s = cam->WorldToScreenPoint({halfW, halfH, 0});
  EXPECT_NEAR(s.x, 540, 1e-2f);
  EXPECT_NEAR(s.y, 960, 1e-2f);
}

TEST_F(RenderTest, OrthographicSizeViewportRectAndTargetTextureSetThePixels) {
  Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(4);
  cam->SetRect({0.5f, 0, 0.5f, 0.5f});  // bottom-right quarter: 270 x 480 pixels
  EXPECT_EQ(cam->pixelWidth(), 270);
  EXPECT_EQ(cam->pixelHeight(), 480);
  // The point's height equals the orthographic size, so it sits on the top border; its depth is 3
  // - (-10) = 13.
  Vec3 top = cam->WorldToViewportPoint({0, 4, 3});
  EXPECT_NEAR(top.y, 1.0f, 1e-5f) << "orthographic size is half the height, at any distance";
  EXPECT_NEAR(top.z, 13.0f, 1e-5f);
  Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
  // Screen coordinates count from the whole target's corner, not the rect's: the rect starts at x
  // = 270 and its middle is 135 further, at 405.
  EXPECT_NEAR(s.x, 270 + 135, 1e-2f);
  EXPECT_NEAR(s.y, 240, 1e-2f);
  EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - Vec3(0, 0, 0)), 0.0f, 1e-3f);

  cam->SetTargetTexture(Texture::CreateRenderTarget(256, 128));
  EXPECT_EQ(cam->targetWidth(), 256);
  // The rect is kept as fractions, so it now takes half of the texture's 128 rows.
  EXPECT_EQ(cam->pixelHeight(), 64);
  EXPECT_EQ(Camera::main(), nullptr) << "a camera drawing into a texture is not the main camera";

  // Starting at 0.9, only 0.1 of the width is left before the target ends at 1.
  cam->SetRect({0.9f, 0.9f, 0.5f, 0.5f});
  EXPECT_NEAR(cam->rect().width, 0.1f, 1e-6f) << "the rect is clipped to the target";
}

TEST_F(RenderTest, VisibilityFollowsTheFrustumWithoutAContext) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  MeshRenderer* ahead = MakeCube({0, 0, 0});
  MeshRenderer* behind = MakeCube({0, 0, -20});
  MeshRenderer* aside = MakeCube({30, 0, 0});
  MeshRenderer* edge = MakeCube({3.4f, 0, 0});  // the centre is outside, a corner is inside
  MeshRenderer* far = MakeCube({0, 0, 2000});
  // It stands near the view's centre, so only being inactive can keep it from being visible.
  MeshRenderer* hidden = MakeCube({0, 1, 0});
  hidden->gameObject().SetActive(false);
  EXPECT_FALSE(ahead->isVisible()) << "nothing is visible before the first frame";
  Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(ahead->isVisible());
  EXPECT_FALSE(behind->isVisible());
  EXPECT_FALSE(aside->isVisible());
  EXPECT_TRUE(edge->isVisible());
  EXPECT_FALSE(far->isVisible()) << "beyond the far plane";
  EXPECT_FALSE(hidden->isVisible());
  // Visibility is worked out even though this frame issues no draw call.
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);

  aside->transform().SetPosition({0, -1, 0});
  EXPECT_FALSE(aside->isVisible()) << "visibility is the last drawn frame's";
  Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(aside->isVisible());
  ahead->SetEnabled(false);
  Engine::Get().Frame(1.0f / 60);
  EXPECT_FALSE(ahead->isVisible());
}

TEST_F(RenderTest, MeshRepairsBadDataAndPrimitivesFaceOutward) {
  MeshData bad;
  bad.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  bad.normals = {{0, 0, -1}};  // wrong length
  // The first three indices form a good triangle. The next three name vertex 7, which does not
  // exist among three positions, and the last 2 is left over without a full triangle, so one
  // triangle remains.
  bad.indices = {0, 1, 2, 0, 1, 7, 2};
  Mesh m(bad);
  EXPECT_TRUE(m.data().normals.empty());
  EXPECT_EQ(m.triangleCount(), 1);
  EXPECT_EQ(m.bounds().max, Vec3(1, 1, 0));

  // Every triangle winds clockwise seen from outside, which in these coordinates puts
  // cross(b - a, c - a) along the vertex normals (the renderer culls by that winding).
  for (const MeshData& d :
       {primitives::Cube(), primitives::Sphere(0.5f, 12, 6), primitives::CylinderSegment(2, 3, 22.5f, 1, 3)}) {
    for (size_t i = 0; i < d.indices.size(); i += 3) {
      Vec3 a = d.positions[d.indices[i]], b = d.positions[d.indices[i + 1]], c = d.positions[d.indices[i + 2]];
      // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1), so that triangle
      // faces -z.
      Vec3 n = glm::cross(b - a, c - a);
      // The sum of the corner normals stands in for the outward direction. Only the sign of the
      // dot product counts, so nothing is normalised, and a triangle without area fails too
      // because its cross product is zero.
      Vec3 vn = d.normals[d.indices[i]] + d.normals[d.indices[i + 1]] + d.normals[d.indices[i + 2]];
      ASSERT_GT(glm::dot(n, vn), 0.0f) << "triangle " << i / 3 << " of a " << d.positions.size() << "-vertex mesh";
    }
  }
}

TEST_F(RenderTest, AMeshIsFlatFacedOnlyWhenEachTriangleHasOneNormal) {
  MeshData tilted = primitives::Cube();
  // The lean is small, so this also pins down that a difference of 0.01 in one normal is enough to
  // lose flatness.
  tilted.normals[tilted.indices[1]] += Vec3(0, 0.01f, 0);  // one corner of one face leans
  MeshData bare = primitives::Quad();
  // With no normals stored there is nothing to disagree within a triangle, and the mesh must count
  // as flat.
  bare.normals.clear();
  const struct {
    const char* what;
    MeshData data;
    bool flat;
  } cases[] = {
      {"a cube", primitives::Cube(), true},
      {"a cube with one leaning corner", tilted, false},
      {"a quad without normals", bare, true},
      {"a sphere", primitives::Sphere(0.5f, 12, 6), false},
  };
  for (const auto& c : cases) EXPECT_EQ(Mesh(c.data).flatFaced(), c.flat) << c.what;
}
