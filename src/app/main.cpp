#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/BuildCommit.h"
#include "app/Commands.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Log.h"
#include "platform/settings/AppSettings.h"
#include "platform/storage/Prefs.h"
#include "scenes/Scenes.h"

namespace {

// What `ballspire --help` prints, word for word the usage block of the README (a test compares
// them). It is also the list of options: each command takes the ones shown with it and the
// common ones at the end, and refuses any other.
constexpr const char* USAGE = R"(ballspire [COMMAND] [OPTIONS]
  play                    the game in a window (the default command)
      [--fullscreen | --windowed] [--scene NAME] [--size WxH]   F11 toggles fullscreen
      [--stage T] [--seed S]         the title opens on tower T; every race on seed S
      [--race]                       the title presses Play at once
      [--frames N] [--timing]        quit after N frames; print the times to the first frame, to
                                     the first frame with content, and of the frames
      [--no-vsync]                   draw every frame as fast as it can be (for measuring)
  shot --scene NAME --out FILE.png   render a scene offscreen (no display needed) to a PNG
      [--frames N] [--size WxH]      (default 30 frames at 540x960)
      [--stage T] [--seed S] [--race]   the title opens on tower T; --race presses Play at once
      [--skins P]                    the title opens the skin collection on page P (0-4)
      [--ball-skin N] [--block-skin M]   the race wears these skins (0-26, 27-44; not saved)
  run --scene NAME        run a registered scene headless
      [--frames N] [--script FILE] [--seed S]
  autoplay                the app headless from the splash, its buttons pressed as a player
      [--races N] [--bot L] [--seed S]   would (on a fresh save in /tmp unless --data-dir)
  tower --stage T --seed S  print the tower that stage T (0-4) and seed S generate
  race --stage T          one headless race, a bot of skill L (0-4) playing your ball
      [--seed S] [--streak N] [--bot L]
  assets                  list every packaged asset the game loads; exit 1 if one is missing
  icons [--out DIR]       render the skin icon sheet offscreen (the build does this itself)
      [--samples N] [--quiet]
  notify list             the come-back reminder waiting in your desktop, if any
  notify cancel --all     cancel it (and take down one already shown); `--id N` for one
  notify show --title T --text X [--icon PNG] [--image PNG]   show one now (what the timer runs)
  --data-dir DIR          where the save data lives
  --asset-dir DIR         where the packaged assets are (any command)
  --house-ads ANSWER      how the house adverts answer (below)
  --terms-url URL  --privacy-url URL  --store-url URL  --probe-url URL  --probe-marker TEXT
  --http-timeout-ms MS    the web settings, overridden (for tests)
  --help, --version       the commands; the version and the commit it was built from
)";

struct Command {
  const char* name;
  int (*run)(app::Args&);
};

const Command COMMANDS[] = {
    {"play", app::RunPlay},   {"run", app::RunHeadlessScene}, {"shot", app::RunShot},   {"autoplay", app::RunAutoplay},
    {"tower", app::RunTower}, {"race", app::RunRace},         {"icons", app::RunIcons}, {"assets", app::RunAssets},
};

void PrintHelp() {
  std::printf("Ballspire %s - race four balls up a crumbling tower.\n\n%s", BALLSPIRE_VERSION, USAGE);
}

// What was written to stdout reached it (a full disk, a closed pipe: the run failed).
bool StdoutWritten() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "ballspire: cannot write the output: %s\n", std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // The reminder's own command (run by a systemd timer, or by the player): words of its own, and
  // none of the game's start-up.
  if (argc > 1 && std::strcmp(argv[1], "notify") == 0) return app::RunNotify(argc - 1, argv + 1);
  app::Args args(argc, argv, {"help", "version", "fullscreen", "windowed", "quiet", "timing", "race", "no-vsync"});
  if (args.Has("help") || args.command() == "help") {
    PrintHelp();
    return StdoutWritten() ? 0 : 1;
  }
  if (args.Has("version")) {
    std::printf("ballspire %s (commit %s)\n", BALLSPIRE_VERSION, app::BUILD_COMMIT);
    return StdoutWritten() ? 0 : 1;
  }
  std::string name = args.command().empty() ? "play" : args.command();
  const Command* command = nullptr;
  for (const Command& c : COMMANDS)
    if (name == c.name) command = &c;
  if (!command) {
    std::fprintf(stderr, "ballspire: unknown command '%s' (try --help)\n", name.c_str());
    return 2;
  }
  const auto options = app::Args::OptionsInUsage(USAGE);
  std::set<std::string> known = options.at("");
  if (auto own = options.find(name); own != options.end()) known.insert(own->second.begin(), own->second.end());
  if (std::string unknown = args.FirstUnknown(known); !unknown.empty()) {
    std::fprintf(stderr, "ballspire %s: unknown option %s (try --help)\n", name.c_str(), unknown.c_str());
    return 2;
  }
  if (!args.ok()) {
    std::fprintf(stderr, "ballspire: %s (try --help)\n", args.error().c_str());
    return 2;
  }
  // Before anything reads an asset: the settings below come from the packaged folder.
  if (auto dir = args.Get("asset-dir")) platform::SetAssetRoot(*dir);
  // Settings supplied with the app, overridden for tests (--terms-url, --probe-url, ...).
  std::map<std::string, std::string> overrides;
  for (const char* key :
       {"terms-url", "privacy-url", "store-url", "probe-url", "probe-marker", "http-timeout-ms", "house-ads"})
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
  int status = command->run(args);
  if (!args.ok() && status == 2) std::fprintf(stderr, "ballspire %s: %s\n", name.c_str(), args.error().c_str());
  // Whatever the command did, the save is flushed and closed, leaving no journal files behind.
  if (!platform::Prefs::Close() && status == 0) status = 1;
  if (!StdoutWritten() && status == 0) status = 1;
  return status;
}
