#include <cstdlib>

#include "platform/backend/sdl/SdlWindow.h"
#include "render/RenderFixture.h"

using namespace platform;

namespace {
// SDL's offscreen video driver: a real SDL window and GL context with no display server.
bool OpenOffscreen(SdlWindow& w, std::string& reason) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions o;
  o.width = 270;
  o.height = 480;
  o.vsync = false;
  if (w.Open(o)) return true;
  reason = w.error();
  return false;
}
}  // namespace

TEST_F(RenderTest, WindowReportsItsDrawableSizeAndSurvivesReopening) {
  SdlWindow window;
  std::string reason;
  if (!OpenOffscreen(window, reason)) GTEST_SKIP() << "no SDL GL window can be made: " << reason;
  EXPECT_EQ(Input::screenWidth(), window.drawableWidth());
  EXPECT_EQ(Input::screenHeight(), window.drawableHeight());
  EXPECT_GE(window.drawableWidth(), 270);

  // Things made in the first context are drawn again in the second (re-uploaded, not reused).
  MakeCamera({0, 0, -5}, {0, 0, 0});
  auto mat = Material::Create(Color(1, 0, 0), false);
  mat->SetMainTexture(Texture::FromImage({1, 1, {255, 255, 255, 255}}));
  MeshRenderer* cube = MakeCube({0, 0, 0}, mat);
  Engine::Get().Frame(1.0f / 60);
  window.Present();
  EXPECT_TRUE(cube->isVisible());
  EXPECT_GT(Renderer::lastFrameStats().drawCalls, 0);
  EXPECT_TRUE(window.PumpEvents());

  window.Close();
  EXPECT_FALSE(window.PumpEvents()) << "a closed window asks the loop to end";
  Engine::Get().Frame(1.0f / 60);  // no context: visibility only, nothing touches GL
  EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 0);
  ASSERT_TRUE(OpenOffscreen(window, reason)) << reason;
  Engine::Get().Frame(1.0f / 60);
  window.Present();
  EXPECT_GT(Renderer::lastFrameStats().drawCalls, 0);
  Engine::Reset();
}

TEST(PlayCommand, RunsTheGalleryInAWindowAndQuitsCleanly) {
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen ") + BALLSPIRE_BINARY +
                          " play --frames 3 --size 180x320 --timing --data-dir " + ::testing::TempDir() + " > /dev/null 2>&1";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 1) GTEST_SKIP() << "no SDL GL window can be made";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  status = std::system((std::string(BALLSPIRE_BINARY) + " play --scene NoSuchScene > /dev/null 2>&1").c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
}
