#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "platform/core/Core.h"
#include "platform/render/Texture.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "scenes/Game07Layout.h"

namespace app {

using namespace Game07SceneGroup;
using LocalUserDataGroup::LocalUserData;

// `race --stage T [--seed S] [--streak N] [--bot L]`: one whole race without a screen on a fresh
// save (nothing is written to the player's save), on the game scene the window plays, the player's
// ball played by a bot through the touch sensor. Same arguments, same output.
int RunRace(Args& args) {
  auto stage = args.GetInt("stage", 0, Game07Manager::STAGE_MAX - 1, std::nullopt);
  if (!stage) return 2;
  auto seed = args.GetInt("seed", 0, 4294967295LL, -1);
  if (!seed) return 2;
  auto streak = args.GetInt("streak", 0, 11, 0);
  if (!streak) return 2;
  auto bot = args.GetInt("bot", 0, 4, 4);
  if (!bot) return 2;
  platform::Texture::KeepNoPixels(true);  // nothing is drawn: no picture need be kept anywhere

  platform::Input::SetScreenSize(platform::REFERENCE_SCREEN_WIDTH, platform::REFERENCE_SCREEN_HEIGHT);
  LocalUserData::LoadAll();  // the store is not opened: defaults, kept in memory only
  LocalUserData::_g07ConVic = static_cast<int>(*streak);
  LocalUserData::_g07LastRank = *streak > 0 ? 1 : 0;
  Game07Scene::_stageIdx = static_cast<int>(*stage);
  const uint32_t raceSeed =
      *seed >= 0 ? static_cast<uint32_t>(*seed) : Game07Manager::CalcClockSeed(platform::DateTime::Now());
  Game07Manager::_useFixedSeed = true;
  Game07Manager::_fixedSeed = raceSeed;
  platform::Random::InitState(static_cast<int>(raceSeed));
  platform::Log::ResetErrorCount();

  scenes::BuildGame07(scenes::Game07Options::Headless());
  Game07HeadlessRace race;
  race.Attach();
  race.AttachBot(static_cast<int>(*bot));
  long long frames = race.Run();
  if (frames < 0) {
    std::fprintf(stderr, "ballspire race: the race did not end within %lld frames\n",
                 Game07HeadlessRace::DEFAULT_MAX_FRAMES);
    return 1;
  }

  std::string out;
  char line[256];
  for (int i = 0; i < Game07Manager::BALL_MAX; ++i) {
    const Game07HeadlessRace::BallResult& r = race.results()[i];
    const char* end = r.end == Game07HeadlessRace::BallResult::End::Goal   ? "goal"
                      : r.end == Game07HeadlessRace::BallResult::End::Dead ? "dead"
                                                                           : "racing";
    std::snprintf(line, sizeof line, "ball %d name \"%s\" %s place %d %s max-row %d", i, r.name.c_str(),
                  r.isPlayer ? "player" : "cpu", r.place, end, r.maxCellY);
    out += line;
    if (r.end != Game07HeadlessRace::BallResult::End::Racing) {
      std::snprintf(line, sizeof line, " time %.2f", r.time);
      out += line;
    }
    out += '\n';
  }
  std::snprintf(line, sizeof line, "player exp %d coins %d\n", race.manager()->playGetExp(),
                race.manager()->playGetCoin());
  out += line;
  std::fwrite(out.data(), 1, out.size(), stdout);
  const int errors = platform::Log::ErrorCount();
  if (errors > 0) std::fprintf(stderr, "ballspire race: %d error(s) logged\n", errors);
  return errors == 0 ? 0 : 1;
}

}  // namespace app
