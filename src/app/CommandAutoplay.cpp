#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "shell/CommonScene.h"
#include "shell/ShellAutoplay.h"

namespace app {
namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The races, once the shell has reached the game scene: one line per race. The race scene is
// built elsewhere; until it is part of this build this reports where the run got to.
// Returns the exit status.
int PlayRaces(ShellAutoplayGroup::ShellAutoplay& /*play*/, int races, int bot) {
  Say("races: " + std::to_string(races) + " asked (bot level " + std::to_string(bot) +
      "), none played: this build's \"Game07\" has no race to play yet");
  return 0;
}

}  // namespace

int RunAutoplay(Args& args) {
  auto races = args.GetInt("races", 0, 100'000, 3);
  auto bot = args.GetInt("bot", 0, 10, 1);
  auto seed = args.GetInt("seed", INT32_MIN, INT32_MAX, 0);
  if (!races || !bot || !seed) return 2;

  // A bot must not agree to the terms on the player's behalf: without --data-dir it plays on a
  // fresh save of its own.
  std::string dir = args.Get("data-dir", "");
  const bool ownDir = dir.empty();  // removed again at the end
  if (ownDir) {
    char pattern[] = "/tmp/ballspire-autoplay-XXXXXX";
    if (!mkdtemp(pattern)) {
      std::fprintf(stderr, "ballspire autoplay: cannot make a folder for the save data\n");
      return 1;
    }
    dir = pattern;
  }
  dir = platform::ResolveDataDirectory(dir);
  if (dir.empty() || !platform::Prefs::Open(dir)) {
    std::fprintf(stderr, "ballspire autoplay: cannot open the save data in '%s'\n", dir.c_str());
    return 1;
  }
  if (!ownDir) Say("save data: " + dir);

  platform::Input::SetScreenSize(1080, 1920);
  platform::Log::ResetErrorCount();
  ShellAutoplayGroup::ShellAutoplay play;
  const bool haveGame = platform::Engine::Get().IsSceneRegistered("Game07");
  int status = 0;
  if (!play.RunToGame(Say, 3000, haveGame)) {
    std::printf("stopped after %lld frames: %s\n", play.frames(), play.error().c_str());
    status = 1;
  } else if (!haveGame) {
    Say("reached the terms; no scene \"Game07\" is registered in this build, so the run ends here");
  } else {
    // The shell seeds the engine's random source from the clock; the races replay from --seed.
    platform::Random::InitState(static_cast<int>(*seed));
    status = PlayRaces(play, static_cast<int>(*races), static_cast<int>(*bot));
  }
  if (status == 0 && ShellAutoplayGroup::ShellAutoplay::ErrorLayerShowing()) {
    std::printf("error: %s\n", ShellAutoplayGroup::ShellAutoplay::ErrorLayerText().c_str());
    status = 1;
  }
  platform::Engine::Reset();
  platform::Prefs::Close();
  if (ownDir) {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  return status;
}

}  // namespace app
