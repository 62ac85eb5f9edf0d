#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "app/Commands.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/settings/AppSettings.h"
#include "scenes/Scenes.h"

namespace {

struct Command {
  const char* name;
  const char* usage;
  int (*run)(app::Args&);
};

const Command COMMANDS[] = {
    {"play",
     "play [--fullscreen | --windowed] [--scene NAME] [--size WxH] [--data-dir DIR]   play in a window (the default)",
     app::RunPlay},
    {"run", "run --scene NAME [--frames N] [--script FILE] [--seed S]   run a scene headless", app::RunHeadlessScene},
    {"shot", "shot --scene NAME [--frames N] [--size WxH] --out FILE.png   render a scene offscreen to a PNG",
     app::RunShot},
    {"autoplay", "autoplay [--races N] [--bot L] [--seed S] [--data-dir DIR]   play headless from the splash",
     app::RunAutoplay},
    {"tower", "tower --stage T --seed S   print the tower generated for stage T (0-4) and seed S", app::RunTower},
    {"race", "race --stage T [--seed S] [--streak N] [--bot L]   one headless race, the bot (skill L) playing",
     app::RunRace},
    {"icons", "icons [--asset-dir DIR] [--out DIR] [--samples N]   render the skin icon sheet offscreen",
     app::RunIcons},
    {"assets", "assets [--asset-dir DIR]   list the packaged assets and check that each loads", app::RunAssets},
};

void PrintHelp() {
  std::printf("Ballspire %s - race four balls up a crumbling tower.\n\nUsage: ballspire [COMMAND] [OPTIONS]\n\n",
              BALLSPIRE_VERSION);
  for (const Command& c : COMMANDS) std::printf("  ballspire %s\n", c.usage);
  std::printf(
      "\nCommon options:\n  --data-dir DIR   where the save data lives (default $XDG_DATA_HOME/ballspire)\n"
      "  --help, --version\n");
}

}  // namespace

int main(int argc, char** argv) {
  app::Args args(argc, argv, {"help", "version", "fullscreen", "windowed", "quiet", "timing", "no-vsync"});
  if (!args.ok()) {
    std::fprintf(stderr, "ballspire: %s (try --help)\n", args.error().c_str());
    return 2;
  }
  if (args.Has("help") || args.command() == "help") {
    PrintHelp();
    return 0;
  }
  if (args.Has("version")) {
    std::printf("ballspire %s\n", BALLSPIRE_VERSION);
    return 0;
  }
  std::string name = args.command().empty() ? "play" : args.command();
  // Settings supplied with the app, overridden for tests (--terms-url, --probe-url, ...).
  std::map<std::string, std::string> overrides;
  for (const char* key : {"terms-url", "privacy-url", "store-url", "probe-url", "probe-marker", "http-timeout-ms"})
    if (auto value = args.Get(key)) overrides[key] = *value;
  if (!overrides.empty()) {
    platform::AppSettings settings = platform::AppSettings::Current();
    std::vector<std::string> problems;
    settings.ApplyOverrides(overrides, &problems);
    for (auto& p : problems) std::fprintf(stderr, "ballspire: %s\n", p.c_str());
    platform::AppSettings::SetCurrent(settings);
  }
  scenes::RegisterScenes();
  // Only the window plays sound; tools, bots and headless runs get the silent output, which keeps
  // every channel's state as the real one would, without opening a sound card.
  if (name != "play") platform::Audio::Start(platform::CreateSilentAudioBackend());
  for (const Command& c : COMMANDS) {
    if (name != c.name) continue;
    int status = c.run(args);
    if (status == 0 || status == 1) {
      for (auto& unused : args.Unused())
        std::fprintf(stderr, "ballspire: note: option %s was ignored\n", unused.c_str());
    }
    if (!args.ok() && status == 2) std::fprintf(stderr, "ballspire %s: %s\n", c.name, args.error().c_str());
    return status;
  }
  std::fprintf(stderr, "ballspire: unknown command '%s' (try --help)\n", name.c_str());
  return 2;
}
