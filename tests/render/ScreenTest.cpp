#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "render/RenderFixture.h"
#include "scenes/Gallery.h"
#include "scenes/Scenes.h"

using namespace platform;

namespace {
Vec3 ScreenCentreOf(const char* name) {
  GameObject* o = Engine::Get().FindObject(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? Camera::main()->WorldToScreenPoint(o->transform().position()) : Vec3(0);
}
Color MaterialColorOf(const char* name) {
  return Engine::Get().FindObject(name)->GetComponent<MeshRenderer>()->material()->color();
}
}  // namespace

TEST_F(GlRenderTest, GalleryDrawsEachThingWhereTheSceneSaysItIs) {
  scenes::RegisterScenes();
  Engine::Get().RequestLoad("Gallery", LoadSceneMode::Single);
  Engine::Get().ProcessSceneLoads();
  for (int i = 0; i < 10; ++i) Engine::Get().Frame(1.0f / 60);
  ImageData img = gl->ReadPixels();
  ASSERT_EQ(img.width, 540);

  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Unlit: exactly the material's colour at the projected centre.
  Vec3 unlit = ScreenCentreOf(scenes::GALLERY_UNLIT_CUBE);
  EXPECT_TRUE(Near(Pixel(img, unlit.x, unlit.y), MaterialColorOf(scenes::GALLERY_UNLIT_CUBE)))
      << Pixel(img, unlit.x, unlit.y);
  // Lit: the material's hue (pink: red over blue over green), shaded, not flat.
  Vec3 ball = ScreenCentreOf(scenes::GALLERY_LIT_SPHERE);
  Color lit = Pixel(img, ball.x, ball.y);
  EXPECT_GT(lit.r, lit.b);
  EXPECT_GT(lit.b, lit.g);
  Color litEdge = Pixel(img, ball.x - 25, ball.y - 25);
  EXPECT_FALSE(Near(lit, litEdge, 10.0f / 255)) << "lighting varies across the ball";
  // Transparent: a blend of its colour and what is behind it.
  Vec3 glass = ScreenCentreOf(scenes::GALLERY_GLASS_BALL);
  Color g = Pixel(img, glass.x, glass.y);
  Color tint = MaterialColorOf(scenes::GALLERY_GLASS_BALL);
  EXPECT_GT(g.b, g.r);
  EXPECT_FALSE(Near(g, Color(tint.r, tint.g, tint.b), 10.0f / 255));
  // Background at the top of the screen, above everything.
  EXPECT_TRUE(Near(Pixel(img, 270, 955), cam->backgroundColor())) << Pixel(img, 270, 955);
  // Every renderer in the scene is on screen, and the tower's blocks cost a few calls.
  for (MeshRenderer* r : MeshRenderer::all()) EXPECT_TRUE(r->isVisible()) << r->gameObject().name();
  EXPECT_GT(Renderer::lastFrameStats().particles, 0);
  EXPECT_LE(Renderer::lastFrameStats().drawCalls, 12);
}

TEST_F(GlRenderTest, BlocksSharingMeshAndMaterialDrawInOneCall) {
  Camera* cam = MakeCamera({0, 20, -60}, {0, 20, 0});
  cam->SetFieldOfView(60);
  auto mat = Material::Create(Color(0.2f, 0.8f, 0.3f));
  for (int i = 0; i < 1500; ++i) MakeCube({(i % 30) - 15.0f, i / 30 * 0.8f, 0}, mat);
  Engine::Get().Frame(1.0f / 60);
  EXPECT_EQ(Renderer::lastFrameStats().visibleRenderers, 1500);
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
  ImageData img = gl->ReadPixels();
  Vec3 p = cam->WorldToScreenPoint({0.0f, 10.0f, -0.5f});
  Color c = Pixel(img, p.x, p.y);
  EXPECT_GT(c.g, c.r) << c;
}

namespace {
// What the frame's canvas slot submits in the test below.
std::vector<UiDrawList> uiLists;
void SubmitUiLists() {
  for (const UiDrawList& l : uiLists) SubmitUiDrawList(l);
}
}  // namespace

TEST_F(GlRenderTest, RenderTargetsAndUiListsDrawAfterCamerasInOrder) {
  Camera* main = MakeCamera({0, 0, -10}, {0, 0, 0});
  main->SetBackgroundColor(Color(0, 0, 1));
  Camera* offscreen = MakeCamera({0, 0, -10}, {0, 0, 0});
  offscreen->SetBackgroundColor(Color(1, 0, 0));
  offscreen->SetDepth(-1);
  auto target = Texture::CreateRenderTarget(64, 64);
  offscreen->SetTargetTexture(target);

  auto quad = [](UiDrawList& l, const Texture* tex, Vec2 min, Vec2 max, Color c, const PixelRect* clip = nullptr) {
    uint32_t b = static_cast<uint32_t>(l.vertices.size());
    uint32_t first = static_cast<uint32_t>(l.indices.size());
    l.vertices.push_back({min, {0, 0}, c});
    l.vertices.push_back({{min.x, max.y}, {0, 1}, c});
    l.vertices.push_back({max, {1, 1}, c});
    l.vertices.push_back({{max.x, min.y}, {1, 0}, c});
    l.indices.insert(l.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    l.commands.push_back({tex, first, 6, clip != nullptr, clip ? *clip : PixelRect{}});
  };
  // Submitted in the frame's canvas slot, after the cameras, each over the last.
  UiDrawList list;
  quad(list, target.get(), {100, 100}, {200, 200}, Color::White());   // the render target as a raw image
  quad(list, nullptr, {300, 100}, {400, 200}, Color(1, 1, 1, 0.5f));  // half-transparent white
  const PixelRect clip{300, 300, 50, 100};
  quad(list, nullptr, {300, 300}, {400, 400}, Color::White(), &clip);  // clipped to its left half
  // A coverage texture (the glyph atlas's kind) samples as white with its byte as alpha.
  auto coverage = Texture::CreateBlank(1, 1, TextureFilter::Nearest, TextureFormat::Coverage8);
  const uint8_t half = 128;
  coverage->UpdateRegion(0, 0, 1, 1, &half);
  quad(list, coverage.get(), {400, 500}, {500, 600}, Color(1, 0, 0));
  UiDrawList later;
  quad(later, nullptr, {150, 150}, {250, 250}, Color(0, 1, 0));  // over the first quad's corner
  UiDrawList broken = later;
  broken.indices[0] = 99;  // out of range: dropped, never read past the vertices
  uiLists = {list, later, broken};
  Engine::Get().SetFrameSlot(FrameSlot::Canvases, SubmitUiLists);
  Engine::Get().Frame(1.0f / 60);
  ImageData img = gl->ReadPixels();

  EXPECT_TRUE(Near(Pixel(img, 120, 120), Color(1, 0, 0))) << Pixel(img, 120, 120);
  ImageData held = target->ReadPixels();
  ASSERT_EQ(held.width, 64);
  EXPECT_EQ(held.rgba[0], 255);
  EXPECT_EQ(held.rgba[2], 0);
  EXPECT_TRUE(Near(Pixel(img, 175, 175), Color(0, 1, 0))) << "later lists draw on top";
  EXPECT_TRUE(Near(Pixel(img, 350, 150), Color(0.5f, 0.5f, 1), 4.0f / 255)) << Pixel(img, 350, 150);
  EXPECT_TRUE(Near(Pixel(img, 325, 350), Color(1, 1, 1)));
  EXPECT_TRUE(Near(Pixel(img, 375, 350), Color(0, 0, 1))) << "outside the scissor";
  EXPECT_TRUE(Near(Pixel(img, 500, 800), Color(0, 0, 1)));
  EXPECT_TRUE(Near(Pixel(img, 450, 550), Color(0.5f, 0, 0.5f), 4.0f / 255)) << Pixel(img, 450, 550);

  // Next frame without submissions: the UI is gone, the cameras still draw.
  uiLists.clear();
  Engine::Get().Frame(1.0f / 60);
  img = gl->ReadPixels();
  EXPECT_TRUE(Near(Pixel(img, 175, 175), Color(0, 0, 1)));
}

TEST_F(GlRenderTest, LightingIsSoftAndFacesTowardTheLightAreBrighter) {
  MakeCamera({0, 0, -10}, {0, 0, 0})->SetBackgroundColor(Color::Black());
  auto* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({0, 90, 0});  // shining along +x
  sun->AddComponent<Light>();
  auto grey = Material::Create(Color(0.6f, 0.6f, 0.6f));
  auto sphere = Mesh::Create(primitives::Sphere(1.5f, 32, 16));
  MakeCube({0, 0, 0}, grey, sphere);
  Engine::Get().Frame(1.0f / 60);
  ImageData img = gl->ReadPixels();
  Camera* cam = Camera::main();
  Vec3 lightSide = cam->WorldToScreenPoint({-1.2f, 0, -0.5f}), darkSide = cam->WorldToScreenPoint({1.2f, 0, -0.5f});
  Color lit = Pixel(img, lightSide.x, lightSide.y), dark = Pixel(img, darkSide.x, darkSide.y);
  EXPECT_GT(lit.r, dark.r + 0.15f) << lit << " vs " << dark;
  EXPECT_GT(dark.r, 0.12f) << "the side away from the light keeps ambient light";
}

// Black glossy shapes under a white light shining along the view: what shows is the highlight
// alone, strength * pow(n . h, 8 + 56 * glossiness) with strength glossiness / 2, h halfway
// between the ways to the light and to the eye.
TEST_F(GlRenderTest, TheHighlightFollowsTheHalfVectorPerPixelOnRoundAndFlatMeshes) {
  MakeCamera({0, 0, -10}, {0, 0, 0})->SetBackgroundColor(Color::Black());
  auto* sun = GameObject::Create("Sun");
  Light* light = sun->AddComponent<Light>();  // shining along +z, as the camera looks
  light->SetColor(Color::White());
  auto glossy = [](float g) {
    auto m = Material::Create(Color::Black());
    m->SetGlossiness(g);
    return m;
  };
  // The ball turned half a segment, so that the point facing the eye lies between its vertices:
  // there only a normal interpolated per pixel finds the full highlight.
  MeshRenderer* ball = MakeCube({-2.5f, 0, 0}, glossy(1.0f), Mesh::Create(primitives::Sphere(1.5f, 24, 12)));
  ball->transform().SetEulerAngles({0, 7.5f, 0});
  MakeCube({2.5f, 0, 0}, glossy(0.5f), Mesh::Create(primitives::Cube(3.0f)));
  Engine::Get().Frame(1.0f / 60);
  ImageData img = gl->ReadPixels();
  Camera* cam = Camera::main();
  const Vec3 eye(0, 0, -10);
  auto expected = [&](Vec3 point, Vec3 normal, float g) {
    const Vec3 h = glm::normalize(Vec3(0, 0, -1) + glm::normalize(eye - point));
    const float v = g * 0.5f * std::pow(std::max(glm::dot(normal, h), 0.0f), 8.0f + 56.0f * g);
    return Color(v, v, v);
  };
  const struct {
    const char* what;
    Vec3 point, normal;
    float gloss;
  } probes[] = {
      {"the ball's point facing the eye", glm::normalize(Vec3(2.5f, 0, -10)) * 1.5f + Vec3(-2.5f, 0, 0),
       glm::normalize(Vec3(2.5f, 0, -10)), 1.0f},
      {"the ball's highlight's flank", glm::normalize(Vec3(2.5f, 1.2f, -10)) * 1.5f + Vec3(-2.5f, 0, 0),
       glm::normalize(Vec3(2.5f, 1.2f, -10)), 1.0f},
      {"the cube's face, straight ahead of the eye", {2.5f, 0, -1.5f}, {0, 0, -1}, 0.5f},
      {"the cube's face, off to the side", {1.3f, 1.0f, -1.5f}, {0, 0, -1}, 0.5f},
  };
  for (const auto& p : probes) {
    const Vec3 s = cam->WorldToScreenPoint(p.point);
    const Color want = expected(p.point, p.normal, p.gloss);
    EXPECT_TRUE(Near(Pixel(img, s.x, s.y), want, 4.0f / 255))
        << p.what << ": " << Pixel(img, s.x, s.y) << " not " << want;
  }
}

TEST(ShotCommand, WritesAPngOfTheSceneAndRejectsBadArguments) {
  const std::string bin = BALLSPIRE_BINARY;
  const auto out = std::filesystem::temp_directory_path() / ("ballspire_shot_" + std::to_string(::getpid()) + ".png");
  auto run = [&](const std::string& args) {
    int status = std::system((bin + " " + args + " > /dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("shot --scene Gallery --size 5000x10 --out " + out.string()), 2);
  EXPECT_EQ(run("shot --scene Gallery --size 100 --out " + out.string()), 2);
  EXPECT_EQ(run("shot --scene NoSuchScene --out " + out.string()), 2);
  EXPECT_EQ(run("shot --scene Gallery"), 2);
  EXPECT_FALSE(std::filesystem::exists(out));
  int status = run("shot --scene Gallery --frames 2 --size 180x320 --out " + out.string());
  if (status == 1) GTEST_SKIP() << "no OpenGL context can be made";
  ASSERT_EQ(status, 0);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 180);
  EXPECT_EQ(h, 320);
  // The top row is sky.
  EXPECT_GT(px[(2 * w + 90) * 4 + 2], px[(2 * w + 90) * 4 + 0]);
  stbi_image_free(px);
  std::filesystem::remove(out);
}

TEST_F(GlRenderTest, ParticlesFaceTheCameraInTheirMaterialsColour) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->SetBackgroundColor(Color::Black());
  auto* fx = GameObject::Create("Fx");
  ParticleSettings s;
  s.playOnStart = false;
  s.speed = 0;
  s.lifetime = 100;
  s.startSize = s.endSize = 2;
  s.colorOverLife = Gradient({{Color::White(), 0}}, {{1, 0}});
  auto* ps = fx->AddComponent<ParticleSystem>(s);
  ps->SetMaterial(Material::Create(Color(1, 0, 0)));
  ps->Emit(1);
  Engine::Get().Frame(1.0f / 60);
  Vec3 c = cam->WorldToScreenPoint({0, 0, 0});
  Color red = Pixel(gl->ReadPixels(), c.x, c.y);
  EXPECT_GT(red.r, 0.9f) << red;
  EXPECT_LT(red.g, 0.05f);
  ps->SetMaterial(Material::Create(Color(0, 1, 0)));
  Engine::Get().Frame(1.0f / 60);
  EXPECT_GT(Pixel(gl->ReadPixels(), c.x, c.y).g, 0.9f);
  // The soft dot fades out toward its rim: a quarter of the way in from the edge is dimmer.
  Vec3 rim = cam->WorldToScreenPoint({0.8f, 0, 0});
  EXPECT_LT(Pixel(gl->ReadPixels(), rim.x, rim.y).g, 0.5f);
}

TEST_F(GlRenderTest, TrilinearTexturesAverageWhenSeenSmall) {
  Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
  cam->SetBackgroundColor(Color(1, 0, 0));
  ImageData checker{8, 6, std::vector<uint8_t>(8 * 6 * 4, 255)};  // odd-sized levels on the way down
  for (int i = 0; i < 8 * 6; ++i)
    if ((i % 8 + i / 8) % 2) checker.rgba[i * 4] = checker.rgba[i * 4 + 1] = checker.rgba[i * 4 + 2] = 0;
  auto mat = Material::Create(Color::White(), false);
  mat->SetMainTexture(Texture::FromImage(checker, TextureFilter::Trilinear, TextureWrap::Repeat));
  mat->SetMainTextureScale({1024, 1024});  // some 16 texels a pixel: the smallest levels show
  auto quad = Mesh::Create(primitives::Quad());
  MeshRenderer* r = MakeCube({0, 0, 0}, mat, quad);
  r->transform().SetLocalScale(Vec3(3));
  Engine::Get().Frame(1.0f / 60);
  Vec3 c = cam->WorldToScreenPoint({0, 0, 0});
  Color px = Pixel(gl->ReadPixels(), c.x, c.y);
  EXPECT_NEAR(px.r, 0.5f, 0.12f) << px << " (black means an incomplete mipmap chain)";
  EXPECT_NEAR(px.g, px.r, 0.02f);
}
