/*
 * Runs a registered scene without a window for a set number of frames and turns the outcome into
 * an exit status. The arguments and optional input script are checked first, so bad input returns
 * 2 before the save store is opened. The store stays open across the run and is closed before the
 * errors are counted.
 */
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/Commands.h"
#include "platform/backend/headless/HeadlessRunner.h"
#include "platform/core/Core.h"
#include "platform/render/Texture.h"
#include "platform/storage/Prefs.h"

namespace app {

bool OpenSaveStore(Args& args) {
  std::string dir = platform::ResolveDataDirectory(args.Get("data-dir", ""));
  if (dir.empty()) return false;
  return platform::Prefs::Open(dir);
}

int RunHeadlessScene(Args& args) {
  platform::HeadlessRunOptions o;
  auto scene = args.Get("scene");
  auto frames = args.GetInt("frames", 0, 100'000'000, 60);
  auto seed = args.GetInt("seed", INT32_MIN, INT32_MAX, 0);
  if (!scene || !frames || !seed) {
    if (!scene) std::fprintf(stderr, "ballspire run: --scene NAME is required\n");
    return 2;
  }
  o.scene = *scene;
  platform::Texture::KeepNoPixels(true);  // nothing is drawn: no picture need be kept anywhere
  o.frames = *frames;
  // The frame count is already set here because the script parser takes it as an input.
  if (auto path = args.Get("script")) {
    std::ifstream in(*path);
    if (!in) {
      std::fprintf(stderr, "ballspire run: cannot read script '%s'\n", path->c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!platform::ParseInputScript(text.str(), o.frames, o.script, error)) {
      std::fprintf(stderr, "ballspire run: %s: %s\n", path->c_str(), error.c_str());
      return 2;
    }
  }
  platform::Random::InitState(static_cast<int>(*seed));
  OpenSaveStore(args);
  // Resetting after the store opens keeps errors logged during opening out of the exit status,
  // while those from closing it still count.
  platform::Log::ResetErrorCount();
  long long ran = platform::RunHeadless(o);
  platform::Prefs::Close();
  if (ran < 0) return 2;
  int errors = platform::Log::ErrorCount();
  std::printf("scene %s: %lld frames, %d error(s)\n", o.scene.c_str(), ran, errors);
  return errors == 0 ? 0 : 1;
}

}  // namespace app
