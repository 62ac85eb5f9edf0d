/*
 * Tests the tool that lays the skin models out in 64-texel cells and renders them into one icon
 * sheet. The scene tests build the tool, run a frame, and then read the texture, the models'
 * transforms or the sheet's rectangles. World positions count rows from the bottom and the sheet's
 * rectangles from the top, so one cell has two sets of coordinates. The rendering test needs a GL
 * context and is skipped without one; the last suite drags an image with queued pointer events on
 * two screen sizes. Engine, screen size and asset root are shared by the whole process, so the
 * tests put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "content/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"
#include "scenes/MakeModelIconTexLayout.h"
#include "tools/IconSheet.h"
#include "tools/ImageDragMover.h"
#include "tools/MakeModelIconTexScene.h"

namespace {

using namespace platform;
using MakeModelIconTexSceneGroup::MakeModelIconTexScene;
namespace cat = catalogue;
namespace fs = std::filesystem;

// Zero and negative sizes are part of the contract: they give 1, the same as an input of 1.
TEST(ExpResize, LargestPowerOfTwoNotAboveTheValueCappedAt4096) {
  const struct {
    int prm, expected;
  } cases[] = {
      {3000, 2048}, {5000, 4096}, {1024, 1024}, {4096, 4096}, {1, 1},
      {1000, 512},  {3, 2},       {0, 1},       {-7, 1},  // no texture is smaller than one texel
  };
  for (auto c : cases) EXPECT_EQ(MakeModelIconTexScene::ExpResize(c.prm), c.expected) << c.prm;
}

class IconSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    // Models or sheets cached by an earlier test would otherwise hide a change of the asset root.
    Assets::ClearCache();
    Input::SetScreenSize(1080, 1920);
    Renderer::Install();
  }
  void TearDown() override {
    Engine::Reset();
    Assets::ClearCache();
    // Some tests point the root at a temporary folder; without this, the tests after them would
    // look for their models there.
    SetAssetRoot(BALLSPIRE_DEFAULT_ASSET_DIR);
  }
  static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }
  // The scene as the game registers it, created and laid out.
  static MakeModelIconTexScene* LoadScene() {
    scenes::BuildMakeModelIconTexScene();
    Frame();
    return FindFirstObjectOfType<MakeModelIconTexScene>();
  }
  // A bare tool with its own groups and texture size.
  static MakeModelIconTexScene* MakeTool(std::vector<MakeModelIconTexScene::ModelGroup> groups, int w, int h) {
    // The scene data and the texture size are both set within this scope. No frame is run here, so
    // a caller runs Frame() before it reads the texture or the models.
    BuildScope scope;
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    auto* tool = GameObject::Create("Tool")->AddComponent<MakeModelIconTexScene>();
    tool->SetSceneData(cam, nullptr, std::move(groups));
    tool->SetRenderTexSize(w, h);
    return tool;
  }
  // The entry must hold a model: a skin whose model is missing has a null one.
  static Vec3 Pos(const MakeModelIconTexScene* s, int i) { return s->models()[size_t(i)]->transform().position(); }
};

TEST_F(IconSceneTest, DefaultsMakeATextureOfOneTexelPerUnitWithTheModelsLaidOutFromTheBottomLeft) {
  MakeModelIconTexScene* s = LoadScene();
  ASSERT_TRUE(s);
  ASSERT_TRUE(s->renderTex());
  EXPECT_EQ(s->renderTex()->width(), 2048);
  EXPECT_EQ(s->renderTex()->height(), 1024);
  EXPECT_TRUE(s->renderTex()->isRenderTarget());
  Camera* cam = s->camera();
  EXPECT_EQ(cam->targetTexture(), s->renderTex());
  EXPECT_TRUE(cam->orthographic());
  // The orthographic size is half the view's height, so 512 shows 1024 units on 1024 texels, which
  // is one unit per texel.
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 512.0f);
  EXPECT_EQ(cam->pixelWidth(), 2048);
  EXPECT_EQ(cam->pixelHeight(), 1024);

  ASSERT_EQ(s->models().size(), size_t(cat::SKIN_MAX));
  for (int i = 0; i < cat::SKIN_MAX; ++i) {
    ASSERT_TRUE(s->models()[size_t(i)].get()) << i;
    EXPECT_EQ(s->models()[size_t(i)]->name(),
              std::string("Game07SkinModel_") + cat::SKIN_MODEL_NAMES[i]);  // in skin index order
  }
  // The view is centred on the origin, so its left edge is at -1024 and its bottom at -512. Half a
  // cell further in gives (-992, -480), and each column or row adds 64. Index 44 is row 1, column
  // 12: x = -992 + 12 * 64 = -224, y = -416.
  EXPECT_EQ(Pos(s, 0), Vec3(-992, -480, 0));
  EXPECT_EQ(Pos(s, 1), Vec3(-928, -480, 0));
  EXPECT_EQ(Pos(s, 31), Vec3(992, -480, 0));  // the last of the first row's 32
  EXPECT_EQ(Pos(s, 32), Vec3(-992, -416, 0));
  EXPECT_EQ(Pos(s, 44), Vec3(-224, -416, 0));

  auto* raw = FindFirstObjectOfType<RawImage>();
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->texture(), s->renderTex());
  EXPECT_EQ(raw->gameObject().GetComponent<RectTransform>()->size(), Vec2(2048, 1024));
}

TEST_F(IconSceneTest, TheFirstGroupCoveringAModelPosesItAndUncoveredModelsKeepTheTemplateScale) {
  // The two ranges overlap at 3 and 4, and both ends of a range count. Group A therefore poses 2
  // to 4, B only 5 to 10, and the models outside both stay unturned at scale 1.
  MakeModelIconTexScene* s = MakeTool({{"A", 2, 4, {10, 20, 30}, 7}, {"B", 3, 10, {0, 90, 0}, 3}}, 3000, 1000);
  Frame();
  EXPECT_EQ(s->renderTex()->width(), 2048);  // rounded down to powers of two
  EXPECT_EQ(s->renderTex()->height(), 512);
  // Only the height differs from the default layout: half of 512 is 256, so the first centre is at
  // -256 + 32 = -224.
  EXPECT_EQ(Pos(s, 0), Vec3(-992, -224, 0));
  const Quat a = math::Euler(10, 20, 30), b = math::Euler(0, 90, 0), none(1, 0, 0, 0);
  const struct {
    int index;
    Quat rotation;
    float scale;
  } cases[] = {
      {0, none, 1}, {1, none, 1}, {2, a, 7}, {3, a, 7}, {4, a, 7}, {5, b, 3}, {10, b, 3}, {11, none, 1}, {44, none, 1},
  };
  for (auto c : cases) {
    const Transform& t = s->models()[size_t(c.index)]->transform();
    // A quaternion and its negative are the same rotation, so the dot product may be near 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), c.rotation)), 1.0f, 1e-5f) << c.index;
    EXPECT_EQ(t.localScale(), Vec3(c.scale)) << c.index;
  }
}

TEST_F(IconSceneTest, TheSceneGroupsPoseBallsAndBlocksByRange) {
  MakeModelIconTexScene* s = LoadScene();
  auto groups = scenes::IconModelGroups();
  // The loop below indexes groups 0 and 1 directly, so a different count has to stop the test
  // here.
  ASSERT_EQ(groups.size(), 2u);
  // The expected pose is read from the scene's own groups, so retuning an angle or a scale keeps
  // this test valid; a range that no longer splits at SKIN_BALL_MAX fails it.
  for (int i = 0; i < cat::SKIN_MAX; ++i) {
    const auto& g = groups[i < cat::SKIN_BALL_MAX ? 0 : 1];
    const Transform& t = s->models()[size_t(i)]->transform();
    EXPECT_EQ(t.localScale(), Vec3(g._scale)) << i;
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), math::Euler(g._angles))), 1.0f, 1e-5f) << i;
  }
}

TEST_F(IconSceneTest, EveryModelStaysInsideItsOwnCell) {
  MakeModelIconTexScene* s = LoadScene();
  for (int i = 0; i < cat::SKIN_MAX; ++i) {
    std::vector<MeshRenderer*> parts;
    s->models()[size_t(i)]->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty()) << i;
    // The bounds start inside out, so the first vertex sets both corners.
    Vec2 c = s->CellCenter(i), lo(1e9f), hi(-1e9f);
    for (MeshRenderer* r : parts) {
      Mat4 m = r->transform().localToWorldMatrix();
      // Vertices are taken to world space, where a unit is a texel, so the bounds compare directly
      // with the cell. A cell reaches 32 from its centre, and the limit of 31 below leaves the one
      // texel of margin.
      for (Vec3 v : r->mesh()->data().positions) {
        Vec4 w = m * Vec4(v, 1);
        lo = glm::min(lo, Vec2(w)), hi = glm::max(hi, Vec2(w));
      }
    }
    // A texel of air all round, so neighbours never touch; and big enough to read.
    EXPECT_GE(lo.x, c.x - 31) << cat::SKIN_MODEL_NAMES[i];
    EXPECT_GE(lo.y, c.y - 31) << cat::SKIN_MODEL_NAMES[i];
    EXPECT_LE(hi.x, c.x + 31) << cat::SKIN_MODEL_NAMES[i];
    EXPECT_LE(hi.y, c.y + 31) << cat::SKIN_MODEL_NAMES[i];
    EXPECT_GE(std::max(hi.x - lo.x, hi.y - lo.y), 40.0f) << cat::SKIN_MODEL_NAMES[i];
  }
}

TEST_F(IconSceneTest, MissingModelsLeaveTheirCellsEmptyWithAWarning) {
  fs::path empty = fs::temp_directory_path() / "ballspire_icons_empty";
  fs::create_directories(empty);
  // The root must change before the scene is built, since LoadScene() already runs the frame in
  // which the models are looked up.
  SetAssetRoot(empty.string());
  int warnings = 0;
  int id = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Warning && m.find("MakeModelIconTex") != std::string::npos) ++warnings;
  });
  MakeModelIconTexScene* s = LoadScene();
  // Removed before the first ASSERT, which may leave the function early: the listener refers to
  // the local counter and must not outlive it.
  Log::RemoveListener(id);
  ASSERT_TRUE(s);
  EXPECT_EQ(warnings, cat::SKIN_MAX);
  // The list keeps its full length with null entries, so an index still means the same skin when
  // some models are missing.
  ASSERT_EQ(s->models().size(), size_t(cat::SKIN_MAX));
  for (auto& m : s->models()) EXPECT_FALSE(m.get());
  EXPECT_TRUE(s->renderTex());
}

TEST_F(IconSceneTest, TheSheetListsOneSpritePerSkinThatTheLoaderReads) {
  MakeModelIconTexScene* s = LoadScene();
  auto rects = MakeModelIconTexSceneGroup::IconRects(*s);
  ASSERT_EQ(rects.size(), size_t(cat::SKIN_MAX));
  fs::path dir = fs::temp_directory_path() / "ballspire_icons_sheet";
  // Clears what an interrupted run may have left, so the loader can only find the sheet written
  // below.
  fs::remove_all(dir);
  // Blank pixels are enough, as only the sprite list is checked.
  ImageData image{2048, 1024, std::vector<uint8_t>(2048u * 1024u * 4u, 0)};
  std::string error;
  ASSERT_TRUE(MakeModelIconTexSceneGroup::WriteIconSheet(dir.string(), image, rects, error)) << error;
  // Switched only after the scene has loaded its models from the normal root; from here on the
  // loader reads the sheet just written.
  SetAssetRoot(dir.string());
  auto sheet = Assets::LoadAllSprites(cat::SKIN_ICON_SHEET);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->sprites.size(), size_t(cat::SKIN_MAX));
  for (int i = 0; i < cat::SKIN_MAX; ++i) EXPECT_EQ(sheet->sprites[size_t(i)].name, cat::SKIN_MODEL_NAMES[i]);
  // Rows from the picture's top: the texture's bottom row of cells is the picture's last.
  const SpriteRect& first = sheet->sprites[0];
  // Cell 0 is in the bottom row, so its top edge in the picture is 1024 - 64 = 960. Sprite 32
  // starts the next row up, at 896.
  EXPECT_EQ(std::tie(first.x, first.y, first.width, first.height), std::make_tuple(0, 960, 64, 64));
  const SpriteRect& second = sheet->sprites[32];
  EXPECT_EQ(std::tie(second.x, second.y), std::make_tuple(0, 896));
  fs::remove_all(dir);
}

TEST_F(IconSceneTest, ATextureTooSmallForEverySkinListsOnlyTheCellsInside) {
  MakeModelIconTexScene* s = MakeTool({}, 256, 128);  // 4 x 2 cells
  Frame();
  auto rects = MakeModelIconTexSceneGroup::IconRects(*s);
  ASSERT_EQ(rects.size(), 8u);
  EXPECT_EQ(rects[7].name, cat::SKIN_MODEL_NAMES[7]);
  // Cell 7 is column 3 of the upper row: x = 3 * 64 = 192, and y = 0 because the picture counts
  // from the top.
  EXPECT_EQ(std::tie(rects[7].x, rects[7].y), std::make_tuple(192, 0));
}

// Rendered for real: offscreen GL, the texture read back.
class IconRenderTest : public IconSceneTest {
 protected:
  void SetUp() override {
    gl = std::make_unique<OffscreenGl>();
    // A skip here leaves out the base set-up and the test body, but TearDown still runs, so it has
    // to work without them.
    if (!gl->Create(64, 64, 0)) GTEST_SKIP() << "no OpenGL context can be made: " << gl->error();
    IconSceneTest::SetUp();
  }
  void TearDown() override {
    // The context goes last, so whatever the base class releases can still use it.
    IconSceneTest::TearDown();
    gl.reset();
  }
  std::unique_ptr<OffscreenGl> gl;
};

TEST_F(IconRenderTest, EachCellHasInkAndNothingLiesBeyondTheCells) {
  MakeModelIconTexScene* s = LoadScene();
  ImageData img = MakeModelIconTexSceneGroup::RenderIconSheet(*s, 2);
  ASSERT_EQ(img.width, 2048);
  ASSERT_EQ(img.height, 1024);
  auto rects = MakeModelIconTexSceneGroup::IconRects(*s);
  // Maps each pixel to the cell that covers it, with -1 for pixels outside all the rectangles, so
  // one pass over the image can sort ink into cells and strays.
  std::vector<int> owner(size_t(img.width) * img.height, -1);
  for (size_t i = 0; i < rects.size(); ++i)
    for (int y = rects[i].y; y < rects[i].y + rects[i].h; ++y)
      for (int x = rects[i].x; x < rects[i].x + rects[i].w; ++x) owner[size_t(y) * img.width + x] = int(i);
  std::vector<int> ink(rects.size(), 0);
  int stray = 0;
  for (size_t p = 0; p < owner.size(); ++p) {
    // Any alpha above zero counts as ink, so even a faint edge pixel outside the cells fails the
    // test.
    if (img.rgba[p * 4 + 3] == 0) continue;
    if (owner[p] < 0)
      ++stray;
    else
      ++ink[size_t(owner[p])];
  }
  EXPECT_EQ(stray, 0);
  for (size_t i = 0; i < rects.size(); ++i)
    EXPECT_GT(ink[i], 64 * 64 / 6) << rects[i].name;  // the thinnest (star, shuttle) cover a fifth
  // Opaque models come out opaque in the middle of their cell; the sheet is straight alpha.
  const uint8_t* centre = &img.rgba[((size_t(rects[6].y) + 32) * img.width + rects[6].x + 32) * 4];
  EXPECT_EQ(centre[3], 255);
  EXPECT_GT(centre[0], 150);  // "Ball_sphere_01" is red
}

class DragMoverTest : public ::testing::TestWithParam<int> {};

TEST_P(DragMoverTest, TheImageMovesByEachDragDeltaAndStaysUnderThePointer) {
  Engine::Reset();
  // Keeps the 9:16 shape at both sizes: 1080 gives 1920, and 540 gives 960.
  const int w = GetParam(), h = w * 16 / 9;
  Input::SetScreenSize(w, h);
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = CreateCanvas("Canvas");
  RectTransform* rt = CreateUiObject("Raw", &canvas->transform());
  rt->Place({0.5f, 0.5f}, {800, 800});
  rt->gameObject().AddComponent<RawImage>();
  rt->gameObject().AddComponent<MakeModelIconTexSceneGroup::ImageDragMover>();
  // A depth other than zero shows whether dragging changes only x and y.
  rt->transform().SetLocalPosition({0, 0, 5});
  auto frame = [] { Engine::Get().Frame(1.0f / 60.0f); };
  // The layout must have run once before screenRect() can give the starting centre.
  frame();
  const Vec2 start = rt->screenRect().center();
  using T = InputEvent::Type;
  Input::QueuePointer(T::PointerDown, start, 0);
  frame();
  // Each event gets its own frame, so the image receives separate deltas: (60, 40), then (40,
  // -100). They add up to (100, -60), counted from the point of the press.
  Input::QueuePointer(T::PointerMove, start + Vec2(60, 40), 0);
  frame();
  Input::QueuePointer(T::PointerMove, start + Vec2(100, -60), 0);
  frame();
  Input::QueuePointer(T::PointerUp, start + Vec2(100, -60), 0);
  frame();
  // Measured in screen pixels, so the same numbers hold on both screens. At half size a pixel is
  // two canvas units, and a mover that added raw pixels to the position would cover only half the
  // way.
  Vec2 moved = rt->screenRect().center() - start;
  EXPECT_NEAR(moved.x, 100, 0.01f);
  EXPECT_NEAR(moved.y, -60, 0.01f);
  EXPECT_FLOAT_EQ(rt->transform().localPosition().z, 5);
  // This suite has no fixture to clean up after it, so the test restores the engine and the screen
  // size itself.
  Engine::Reset();
  Input::SetScreenSize(1080, 1920);
}

// The reference screen (a pixel is a canvas unit) and one of half its size.
INSTANTIATE_TEST_SUITE_P(Screens, DragMoverTest, ::testing::Values(1080, 540));

}  // namespace
