/*
 * Renders a scene into an offscreen OpenGL surface and saves the last frame as a PNG. Arguments
 * are checked before the context is created: bad ones return 2, while a failure to get OpenGL or
 * write the file returns 1. Launch options travel through a static request on the title scene, so
 * they are filled in before the scene loads.
 */
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "progression/Game07Scene.h"

namespace app {

bool ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // A count of exactly 3 means number, letter, number and nothing after: "540x960" gives 3, "540x"
  // gives 2 and "540x960p" gives 4, so the last two are refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  // 4096 keeps a 4x multisampled frame and its depth well under a gigabyte.
  if (w < 1 || h < 1 || w > 4096 || h > 4096) return false;
  width = w;
  height = h;
  return true;
}

int RunShot(Args& args) {
  auto scene = args.Get("scene");
  auto out = args.Get("out");
  auto frames = args.GetInt("frames", 1, 100'000, 30);
  int width = 540, height = 960;
  if (!frames) return 2;
  if (!scene || !out) {
    std::fprintf(stderr, "ballspire shot: --scene NAME and --out FILE.png are required\n");
    return 2;
  }
  if (auto size = args.Get("size"); size && !ParseSize(*size, width, height)) {
    std::fprintf(stderr, "ballspire shot: --size must be WIDTHxHEIGHT, each 1..4096 (got '%s')\n", size->c_str());
    return 2;
  }
  if (!SelectStage(args)) return 2;
  // A race: the title presses Play as soon as it is up (on --stage T, open or not). Or the skin
  // collection, opened on its page P. The race's skins, owned or not, for this shot only.
  using Game07SceneGroup::Game07Scene;
  Game07Scene::LaunchRequest& launch = Game07Scene::_launchRequest;
  launch.race = args.Has("race");
  auto skins = args.GetInt("skins", 0, Game07Scene::SKIN_PAGE_MAX - 1, -1);
  // The default of -1 lies outside the accepted range, so it marks a skin that was not asked for.
  auto ball = args.GetInt("ball-skin", Game07Scene::SKIN_BALL_IDX_START, Game07Scene::SKIN_BLOCK_IDX_START - 1, -1);
  auto block = args.GetInt("block-skin", Game07Scene::SKIN_BLOCK_IDX_START, Game07Scene::SKIN_MAX - 1, -1);
  if (!skins || !ball || !block) return 2;
  launch.skinPage = static_cast<int>(*skins);
  launch.ballSkinIdx = static_cast<int>(*ball);
  launch.blockSkinIdx = static_cast<int>(*block);
  platform::Engine& engine = platform::Engine::Get();
  if (!engine.IsSceneRegistered(*scene)) {
    std::fprintf(stderr, "ballspire shot: unknown scene '%s'\n", scene->c_str());
    return 2;
  }
  platform::OffscreenGl gl;
  if (!gl.Create(width, height)) {
    std::fprintf(stderr, "ballspire shot: no offscreen OpenGL: %s\n", gl.error().c_str());
    return 1;
  }
  OpenSaveStore(args);
  platform::Renderer::Install();
  engine.RequestLoad(*scene, platform::LoadSceneMode::Single);
  // Carries out the queued load now, so the scene is there for the first frame of the loop.
  engine.ProcessSceneLoads();
  // The fixed step ties game time to the frame count, not to rendering speed: the default 30
  // frames are half a second.
  for (long long f = 0; f < *frames; ++f) engine.Frame(1.0f / 60.0f);
  platform::ImageData image = gl.ReadPixels();
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // a screenshot is opaque
  // The engine is reset while the GL context still exists; the pixels were read out beforehand, so
  // the PNG can be written after both are gone.
  platform::Engine::Reset();
  gl.Destroy();
  std::string error;
  if (!platform::WritePng(*out, image, error)) {
    std::fprintf(stderr, "ballspire shot: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, scene %s after %lld frames\n", out->c_str(), width, height, scene->c_str(),
              static_cast<long long>(*frames));
  return 0;
}

}  // namespace app
