// How a frame reaches a single-sampled screen (what a software rasteriser draws into): the edge
// filter, frames that draw nothing because nothing changed, and what the UI hides.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/EdgeFilter.h"
#include "platform/render/GlDevice.h"
#include "render/RenderFixture.h"

using namespace platform;

namespace {

constexpr int W = 160, H = 120;

class FrameTest : public RenderTest {
 protected:
  static void SetUpTestSuite() {
    gl = std::make_unique<OffscreenGl>();
    if (!gl->Create(W, H, 0)) reason = gl->error();
  }
  static void TearDownTestSuite() {
    Engine::Reset();
    gl.reset();
  }
  void SetUp() override {
    if (!gl || !gl->valid()) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
    RenderTest::SetUp();
    Input::SetScreenSize(W, H);
    unsetenv("BALLSPIRE_EDGE_FILTER");
  }
  void TearDown() override {
    unsetenv("BALLSPIRE_EDGE_FILTER");
    RenderTest::TearDown();
  }
  // A camera looking at a white unlit square turned 20 degrees: its edges are slanted.
  static MeshRenderer* SlantedSquare(Color background = Color::Black()) {
    MakeCamera({0, 0, -5}, {0, 0, 0})->SetBackgroundColor(background);
    MeshRenderer* r = MakeCube({0, 0, 0}, Material::Create(Color::White(), false), Mesh::Create(primitives::Quad()));
    r->transform().SetEulerAngles({0, 0, 20});
    r->transform().SetLocalScale(Vec3(2.5f));
    return r;
  }
  // Pixels that are neither the background (black) nor the square (white).
  static int Blended(const ImageData& img) {
    int n = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4)
      if (img.rgba[i] > 8 && img.rgba[i] < 247) ++n;
    return n;
  }
  static UiDrawList Quad(Vec2 min, Vec2 max, Color c) {
    UiDrawList l;
    l.vertices = {{min, {0, 0}, c}, {{min.x, max.y}, {0, 1}, c}, {max, {1, 1}, c}, {{max.x, min.y}, {1, 0}, c}};
    l.indices = {0, 1, 2, 0, 2, 3};
    l.commands.push_back({nullptr, 0, 6, false, {}});
    return l;
  }
  static bool Near(Color a, Color b) {
    const float tol = 3.0f / 255.0f;
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
  }
  static ImageData Frame() {
    Engine::Get().Frame(1.0f / 60);
    return gl->ReadPixels();
  }
  static inline std::unique_ptr<OffscreenGl> gl;
  static inline std::string reason;
};

}  // namespace

TEST_F(FrameTest, TheEdgeFilterSoftensSlantedEdgesAndLeavesFlatAreasAlone) {
  SlantedSquare();
  setenv("BALLSPIRE_EDGE_FILTER", "0", 1);
  const ImageData hard = Frame();
  EXPECT_EQ(Blended(hard), 0) << "without the filter a single sample a pixel is all or nothing";
  setenv("BALLSPIRE_EDGE_FILTER", "1", 1);  // a software rasteriser (as here) leaves it off unless asked
  const ImageData soft = Frame();
  EXPECT_GT(Blended(soft), 60) << "the square's four slanted edges get in-between shades";
  // Away from the edges nothing moves: the middle stays white, the corners black.
  const auto at = [](const ImageData& img, int x, int y) { return img.rgba[(static_cast<size_t>(y) * W + x) * 4]; };
  EXPECT_EQ(at(soft, W / 2, H / 2), 255);
  EXPECT_EQ(at(soft, 2, 2), 0);
  EXPECT_EQ(at(soft, W - 3, H - 3), 0);
  // Every changed pixel lies next to where the unfiltered picture changes colour.
  for (int y = 1; y < H - 1; ++y)
    for (int x = 1; x < W - 1; ++x) {
      if (at(soft, x, y) == at(hard, x, y)) continue;
      bool nearEdge = false;
      for (int d = -1; d <= 1; d += 2)
        nearEdge |= at(hard, x + d, y) != at(hard, x, y) || at(hard, x, y + d) != at(hard, x, y);
      ASSERT_TRUE(nearEdge) << "pixel " << x << "," << y << " changed far from any edge";
    }
}

// A screen of W x H whose colour has no alpha channel, as a window's usually has: the CPU filter
// cannot work on it in place (EdgeFilter::FiltersInPlace) and goes through its own target.
class ScreenWithoutAlpha {
 public:
  ScreenWithoutAlpha() {
    glGenRenderbuffers(2, _buffers);
    glBindRenderbuffer(GL_RENDERBUFFER, _buffers[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, W, H);
    glBindRenderbuffer(GL_RENDERBUFFER, _buffers[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, W, H);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _buffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _buffers[1]);
    gl::SetScreenTarget(_fbo, W, H);
  }
  ~ScreenWithoutAlpha() {
    gl::SetScreenTarget(_previous, W, H);
    glDeleteFramebuffers(1, &_fbo);
    glDeleteRenderbuffers(2, _buffers);
  }
  ScreenWithoutAlpha(const ScreenWithoutAlpha&) = delete;
  ScreenWithoutAlpha& operator=(const ScreenWithoutAlpha&) = delete;
  // The screen's pixels, bottom row first.
  ImageData Read() const {
    ImageData img{W, H, std::vector<uint8_t>(static_cast<size_t>(W) * H * 4)};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    return img;
  }

 private:
  unsigned _previous = gl::ScreenFramebuffer();
  unsigned _fbo = 0, _buffers[2] = {};
};

TEST_F(FrameTest, TheFilterOnTheCpuGivesTheShadersPicture) {
  // A software rasteriser filters on the CPU, a GPU in a shader: the same rule, the same picture
  // (to rounding). Coloured on coloured, so each channel is blended, and the square runs off the
  // screen, so the clamped reads at the picture's edges count. The CPU works on a screen with
  // alpha in place, band by band, and on one without through its target.
  MeshRenderer* square = SlantedSquare(Color(0.1f, 0.3f, 0.6f));
  square->transform().SetLocalScale(Vec3(4.5f));
  square->material()->SetColor(Color(0.9f, 0.7f, 0.2f));
  for (const bool withAlpha : {true, false}) {
    SCOPED_TRACE(withAlpha ? "in place" : "through the target");
    std::unique_ptr<ScreenWithoutAlpha> noAlpha;
    if (!withAlpha) noAlpha = std::make_unique<ScreenWithoutAlpha>();
    const auto frame = [&](const char* filter) {
      setenv("BALLSPIRE_EDGE_FILTER", filter, 1);
      Engine::Get().Frame(1.0f / 60);
      return noAlpha ? noAlpha->Read() : gl->ReadPixels();
    };
    EXPECT_EQ(detail::EdgeFilter::FiltersInPlace(gl::ScreenFramebuffer()), withAlpha && gl::IsSoftwareRenderer());
    const ImageData hard = frame("0");
    const ImageData shader = frame("shader");
    frame("0");  // so that the next frame draws the scene afresh
    const ImageData cpu = frame("cpu");
    int changed = 0, worst = 0;
    for (size_t i = 0; i < cpu.rgba.size(); ++i) {
      changed += cpu.rgba[i] != hard.rgba[i];
      worst = std::max(worst, std::abs(cpu.rgba[i] - shader.rgba[i]));
    }
    EXPECT_GT(changed, 100) << "the CPU filter softened the edges";
    EXPECT_LE(worst, 2) << "the CPU and the shader differ by more than rounding";
  }
}

// Row y of a picture `width` pixels wide (rows of RGBA, bottom first) through
// EdgeFilter::FilterRows, its neighbours clamped to the picture as the filter's bands give them.
std::vector<uint8_t> FilterRow(const std::vector<std::vector<uint8_t>>& rows, int width, int y) {
  const int last = static_cast<int>(rows.size()) - 1;
  const std::vector<uint8_t>* three[3] = {&rows[std::max(y - 1, 0)], &rows[y], &rows[std::min(y + 1, last)]};
  std::vector<uint8_t> green[3], out(rows[y].size());
  for (int i = 0; i < 3; ++i) {
    green[i].assign(static_cast<size_t>(width) + 2 + 16, 0);
    for (int x = 0; x < width; ++x) green[i][x + 1] = (*three[i])[x * 4 + 1];
    green[i][0] = green[i][1];
    green[i][width + 1] = green[i][width];
  }
  detail::EdgeFilter::FilterRows(three[0]->data(), three[1]->data(), three[2]->data(), green[0].data(), green[1].data(),
                                 green[2].data(), width, out.data());
  return out;
}

TEST(EdgeFilterRows, AStepIsSoftenedOnBothSidesWhereverItFallsInTheRow) {
  // One row and its neighbours, all black up to the step and white from it: 21 pixels, so the
  // last five are past the 16 found at once. Steps at the row's ends, in the middle of the
  // first 16, across their end, and among the last five.
  constexpr int WIDTH = 21;
  for (const int step : {1, 7, 16, 20}) {
    std::vector<uint8_t> rgba(WIDTH * 4), green(WIDTH + 2 + 16), out(WIDTH * 4);
    for (int x = 0; x < WIDTH; ++x)
      for (int k = 0; k < 4; ++k) rgba[x * 4 + k] = x >= step || k == 3 ? 255 : 0;
    for (int x = 0; x < WIDTH; ++x) green[x + 1] = rgba[x * 4 + 1];
    green[0] = green[1];
    green[WIDTH + 1] = green[WIDTH];
    const auto span = detail::EdgeFilter::FilterRows(rgba.data(), rgba.data(), rgba.data(), green.data(), green.data(),
                                                     green.data(), WIDTH, out.data());
    EXPECT_EQ(span.first, step - 1) << "step " << step << ": the changed pixels start at the step";
    EXPECT_EQ(span.last, step) << "step " << step << ": ...and end there";
    for (int x = 0; x < WIDTH; ++x) {
      const int before = rgba[x * 4], after = out[x * 4];
      if (x == step - 1) {
        EXPECT_GT(after, before) << "step " << step << ": the dark side takes some of the light";
      } else if (x == step) {
        EXPECT_LT(after, before) << "step " << step << ": the light side takes some of the dark";
      } else {
        EXPECT_EQ(after, before) << "step " << step << ": pixel " << x << " is not on the step";
      }
      EXPECT_EQ(out[x * 4 + 3], 255) << "alpha stays";
    }
  }
}

TEST(EdgeFilterRows, AnEdgeIsABrightnessRangeOfAtLeast11AndAnEighthOfTheBrightest) {
  // One bright pixel on a flat ground: the range round it is bright - ground. An edge (the pixel
  // changes) from 11/255, and from an eighth of the brightest (rounded up) where that is more.
  struct Case {
    int ground, bright;
    bool edge;
  } cases[] = {{0, 10, false},    {0, 11, true},    {141, 160, false}, {140, 160, true},
               {224, 255, false}, {223, 255, true}, {218, 249, false}, {217, 249, true}};
  constexpr int WIDTH = 21, X = 9;
  for (const Case& c : cases) {
    std::vector<std::vector<uint8_t>> picture(3, std::vector<uint8_t>(WIDTH * 4, static_cast<uint8_t>(c.ground)));
    for (int k = 0; k < 3; ++k) picture[1][X * 4 + k] = static_cast<uint8_t>(c.bright);
    const std::vector<uint8_t> out = FilterRow(picture, WIDTH, 1);
    EXPECT_EQ(out[X * 4 + 1] != c.bright, c.edge) << c.bright << " on " << c.ground;
  }
}

TEST(EdgeFilterRows, APixelComesOutTheSameWhereverItStandsInTheRow) {
  // The filter works on most of a row several pixels at a time and on the row's ends one by one.
  // A noisy picture (every kind of edge) shifted right by repeating its first column must come
  // out shifted and otherwise the same: repeating the first pixel is what the filter does at the
  // row's start anyway. Each shift moves pixels between the two ways, and the row's end with it.
  constexpr int WIDTH = 37, HEIGHT = 24;
  const uint8_t levels[] = {0, 9, 40, 128, 200, 250, 255};
  uint32_t seed = 12345;
  std::vector<std::vector<uint8_t>> picture(HEIGHT, std::vector<uint8_t>(WIDTH * 4));
  for (auto& row : picture)
    for (uint8_t& v : row) {
      seed = seed * 1664525u + 1013904223u;
      v = levels[(seed >> 24) % std::size(levels)];
    }
  int changed = 0;
  for (int shift = 1; shift <= 5; ++shift) {
    SCOPED_TRACE("shifted by " + std::to_string(shift));
    std::vector<std::vector<uint8_t>> shifted;
    for (const auto& row : picture) {
      std::vector<uint8_t> s;
      for (int k = 0; k < shift; ++k) s.insert(s.end(), row.begin(), row.begin() + 4);
      s.insert(s.end(), row.begin(), row.end());
      shifted.push_back(s);
    }
    for (int y = 0; y < HEIGHT; ++y) {
      const std::vector<uint8_t> out = FilterRow(picture, WIDTH, y), moved = FilterRow(shifted, WIDTH + shift, y);
      for (int i = 0; i < WIDTH * 4; ++i) {
        ASSERT_EQ(moved[static_cast<size_t>(i + shift * 4)], out[static_cast<size_t>(i)])
            << "pixel " << i / 4 << ", channel " << i % 4 << " of row " << y;
        changed += shift == 1 && out[static_cast<size_t>(i)] != picture[y][static_cast<size_t>(i)];
      }
    }
  }
  EXPECT_GT(changed, WIDTH * HEIGHT) << "most of the noise is softened";
}

TEST_F(FrameTest, AFrameLikeTheLastDrawsNothingAndAnyChangeDrawsAgain) {
  MeshRenderer* square = SlantedSquare(Color(0, 0, 0.5f));
  auto texture = Texture::CreateBlank(1, 1);
  const uint8_t red[4] = {255, 0, 0, 255};
  texture->UpdateRegion(0, 0, 1, 1, red);
  UiDrawList ui = Quad({10, 10}, {30, 30}, Color(0, 1, 0, 0.5f));
  ui.commands[0].texture = texture.get();
  SubmitUiDrawList(ui);
  const ImageData first = Frame();
  ASSERT_FALSE(Renderer::lastFrameStats().unchanged);
  EXPECT_GT(Renderer::lastFrameStats().drawCalls, 0);
  SubmitUiDrawList(ui);
  const ImageData again = Frame();
  EXPECT_TRUE(Renderer::lastFrameStats().unchanged);
  EXPECT_FALSE(gl::FrameDrawn()) << "the window is told it may show the last frame again";
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
  EXPECT_EQ(again.rgba, first.rgba) << "the screen still holds the picture";

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const uint8_t blue[4] = {0, 0, 255, 255};
  const Change changes[] = {
      {"a renderer moves",
       [&] {
         square->transform().SetPosition({0.1f, 0, 0});
       }},
      {"a material's colour", [&] { square->material()->SetColor(Color(1, 1, 0)); }},
      {"the camera's background", [&] { Camera::main()->SetBackgroundColor(Color(0.5f, 0, 0)); }},
      {"the UI list", [&] { ui.vertices[0].position.x = 12; }},
      {"a texture's pixels", [&] { texture->UpdateRegion(0, 0, 1, 1, blue); }},
      {"the screen was lost (window uncovered)", [] { gl::InvalidateScreen(); }},
      {"the edge filter setting", [] { setenv("BALLSPIRE_EDGE_FILTER", "1", 1); }},
  };
  for (const Change& c : changes) {
    c.apply();
    SubmitUiDrawList(ui);
    Frame();
    EXPECT_FALSE(Renderer::lastFrameStats().unchanged) << c.what;
    EXPECT_TRUE(gl::FrameDrawn()) << c.what;
    SubmitUiDrawList(ui);
    Frame();
    EXPECT_TRUE(Renderer::lastFrameStats().unchanged) << "after " << c.what;
  }
}

TEST_F(FrameTest, AnOpaqueQuadOverTheWholeScreenHidesTheCamerasUnderIt) {
  SlantedSquare();
  SubmitUiDrawList(Quad({0, 0}, {W, H}, Color(0.2f, 0.4f, 0.6f, 0.999f)));
  Frame();
  EXPECT_GT(Renderer::lastFrameStats().drawCalls, 0) << "a see-through cover hides nothing";

  SubmitUiDrawList(Quad({10, 10}, {20, 20}, Color(1, 0, 0)));  // hidden under the cover
  SubmitUiDrawList(Quad({-5, -5}, {W + 5, H + 5}, Color(0.2f, 0.4f, 0.6f)));
  SubmitUiDrawList(Quad({40, 40}, {50, 50}, Color(1, 1, 0)));  // on top of it
  const ImageData img = Frame();
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0) << "nothing of the 3D scene can show";
  auto at = [&](int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(H - 1 - y) * W + x) * 4];
    return Color::Bytes(p[0], p[1], p[2]);
  };
  EXPECT_TRUE(Near(at(W / 2, H / 2), Color(0.2f, 0.4f, 0.6f))) << at(W / 2, H / 2);
  EXPECT_TRUE(Near(at(15, 15), Color(0.2f, 0.4f, 0.6f))) << at(15, 15);
  EXPECT_TRUE(Near(at(45, 45), Color(1, 1, 0))) << at(45, 45);
}

TEST_F(FrameTest, WhenOnlyTheUiChangesTheShadersFilteredSceneIsReusedNotDrawnAgain) {
  setenv("BALLSPIRE_EDGE_FILTER", "shader", 1);  // the CPU filters the screen in place: nothing to reuse
  SlantedSquare();
  SubmitUiDrawList(Quad({10, 10}, {30, 30}, Color(1, 0, 0)));
  const ImageData first = Frame();
  ASSERT_GT(Renderer::lastFrameStats().drawCalls, 0);
  SubmitUiDrawList(Quad({12, 10}, {32, 30}, Color(1, 0, 0)));  // the UI moves, the 3D scene does not
  const ImageData moved = Frame();
  EXPECT_FALSE(Renderer::lastFrameStats().unchanged);
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0) << "the cameras did not draw again";
  // The square is still there, filtered as before, and the UI moved over it.
  const auto at = [](const ImageData& img, int x, int y) {
    return img.rgba[(static_cast<size_t>(H - 1 - y) * W + x) * 4 + 1];
  };
  int same = 0;
  for (int y = 40; y < H; ++y)
    for (int x = 0; x < W; ++x) same += at(first, x, y) == at(moved, x, y);
  EXPECT_EQ(same, (H - 40) * W) << "away from the UI the picture is the same";
  EXPECT_EQ(moved.rgba[(static_cast<size_t>(H - 1 - 20) * W + 31) * 4], 255) << "the red quad's new right edge";
}

TEST_F(FrameTest, TheDriversCodePagesAreGivenBackAndDrawingGoesOn) {
  if (!gl::IsSoftwareRenderer()) GTEST_SKIP() << "the driver here brings no shader compiler of its own";
  gl::NoteShadersBuilt();
  SlantedSquare();
  for (int i = 0; i < 3; ++i) Frame();  // released along the way (on a thread), and the code comes back
  EXPECT_GT(gl::ReleasedDriverCodeBytes(), 10LL << 20) << "the compiler library's code is tens of MB";
  const ImageData img = Frame();
  EXPECT_EQ(img.rgba[(static_cast<size_t>(H / 2) * W + W / 2) * 4], 255) << "still drawing the square";
}
