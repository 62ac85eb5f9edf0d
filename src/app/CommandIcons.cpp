// `ballspire icons`: opens the icon render scene offscreen and saves its texture as the skin icon
// sheet in the asset folder. Without an OpenGL context it warns once and leaves the sheet that is
// there (the asset generator's CPU-drawn one) alone: the build goes on.
#include <chrono>
#include <cstdio>

#include "app/Commands.h"
#include "platform/assets/AssetPaths.h"
#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "tools/IconSheet.h"

namespace app {

int RunIcons(Args& args) {
  using namespace MakeModelIconTexSceneGroup;
  auto samples = args.GetInt("samples", 1, 8, 4);
  if (!samples) return 2;
  const std::string out = args.Get("out", platform::AssetRoot());
  auto t0 = std::chrono::steady_clock::now();
  platform::OffscreenGl gl;
  if (!gl.Create(64, 64, 0)) {
    std::fprintf(stderr, "ballspire icons: warning: no offscreen OpenGL (%s); keeping the CPU-drawn icon sheet\n",
                 gl.error().c_str());
    return 0;
  }
  platform::Engine& engine = platform::Engine::Get();
  platform::Renderer::Install();
  engine.RequestLoad("MakeModelIconTex", platform::LoadSceneMode::Single);
  engine.ProcessSceneLoads();
  engine.Frame(1.0f / 60.0f);  // creation and layout
  auto* scene = platform::FindFirstObjectOfType<MakeModelIconTexScene>();
  platform::ImageData image = scene ? RenderIconSheet(*scene, int(*samples)) : platform::ImageData{};
  std::vector<IconRect> rects = scene ? IconRects(*scene) : std::vector<IconRect>{};
  platform::Engine::Reset();
  gl.Destroy();
  if (image.rgba.empty()) {
    std::fprintf(stderr, "ballspire icons: the icon texture could not be read back\n");
    return 1;
  }
  std::string error;
  if (!WriteIconSheet(out, image, rects, error)) {
    std::fprintf(stderr, "ballspire icons: %s\n", error.c_str());
    return 1;
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!args.Has("quiet"))
    std::printf("ballspire icons: %zu icons, %dx%d, %d x %d samples, in %.2f s\n", rects.size(), image.width,
                image.height, int(*samples), int(*samples), secs);
  return 0;
}

}  // namespace app
