#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Commands.h"
#include "balls/Game07PlayerBallBot.h"
#include "balls/Game07StageBall.h"
#include "platform/core/Core.h"
#include "platform/render/Texture.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "scenes/Game07TitleLayout.h"
#include "shell/CommonScene.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/ShellAutoplay.h"
#include "shell/Transition.h"

namespace app {
namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The connection check failed somewhere (before a race or before an interstitial): its layer is up.
bool ConnectionErrorShowing() {
  using CommonSceneGroup::ConnectionErrorLayer;
  return ConnectionErrorLayer::IsExist() && ConnectionErrorLayer::Instance()->gameObject().activeSelf();
}

// The races, once the shell has reached the game scene. Each goes as a player's would: on the
// title the bot swipes the tower list over to the next open tower in turn, presses Play, and plays
// the player's ball through the touch sensor until the title is back. Two lines per race: the
// tower, the player's place and how the race ended, the highest row, the race time, the
// experience (raw) and coins collected; then the rank and the towers open after it. Returns the
// exit status.
int PlayRaces(ShellAutoplayGroup::ShellAutoplay& play, int races, int bot) {
  using Game07SceneGroup::Game07Manager;
  using Game07SceneGroup::Game07Scene;
  platform::Ref<Game07Manager> live(platform::FindFirstObjectOfType<Game07Manager>());
  platform::Ref<Game07Scene> scene(platform::FindFirstObjectOfType<Game07Scene>());
  if (!live || !scene) {
    Say("error: the game scene has no race manager or no title");
    return 1;
  }
  platform::GameObject::Create("PlayerBallBot")->AddComponent<Game07SceneGroup::Game07PlayerBallBot>(bot);
  constexpr long long TITLE_FRAMES = 60 * 30;
  constexpr long long RACE_FRAMES = 60LL * 60 * 20;  // far beyond any race on the tallest tower
  const float swipe = static_cast<float>(platform::Input::screenWidth()) * 0.6f;
  for (int race = 1; race <= races; ++race) {
    // The title is up, uncovered, with the tower list at rest.
    auto settled = [&] {
      return !scene ||
             (scene->IsTitleIdle() && scene->IsStageSelAtRest() && CommonSceneGroup::Transition::IsEndClose());
    };
    if (!play.RunUntil(settled, TITLE_FRAMES) || !scene) {
      Say("race " + std::to_string(race) + ": the title never came (" + play.error() + ")");
      return 1;
    }
    // Every open tower in turn, paged to one swipe a tower (a swipe to the left shows the next).
    const int target = (race - 1) % (Game07Scene::openStageIdxMax() + 1);
    for (int guard = 0; Game07Scene::stageIdx() != target && guard < Game07Scene::STAGE_MAX * 2; ++guard) {
      if (!play.Swipe(scenes::GAME07_STAGE_SEL_LIST, Game07Scene::stageIdx() < target ? -swipe : swipe) ||
          !play.RunUntil(settled, TITLE_FRAMES) || !scene) {
        Say("race " + std::to_string(race) + ": could not page to tower " + std::to_string(target) + " (" +
            play.error() + ")");
        return 1;
      }
    }
    if (!play.Tap(scenes::GAME07_BUTTON_PLAY, TITLE_FRAMES)) {
      Say("race " + std::to_string(race) + ": Play could not be pressed (" + play.error() + ")");
      return 1;
    }
    const bool started =
        play.RunUntil([&] { return (live && live->IsRaceStarted()) || ConnectionErrorShowing(); }, 60 * 30);
    if (ConnectionErrorShowing()) {
      Say("race " + std::to_string(race) + ": not started: the connection check failed (offline)");
      return 1;
    }
    if (!started) {
      Say("race " + std::to_string(race) + ": did not start (" + play.error() + ")");
      return 1;
    }
    Game07SceneGroup::Game07StageBall* ball = live->ball(live->playerBallIdx());
    const int stage = Game07Scene::stageIdx();
    // Until the scene has taken the screen back from the race, the player's figures are read
    // every frame.
    int place = 0, maxRow = 0, exp = 0, coins = 0;
    float endTime = -1;
    bool goal = false;
    bool finished = play.RunUntil(
        [&] {
          if (!live || !scene || !scene->IsPlaying() || ConnectionErrorShowing()) return true;
          if (!live->IsRaceStarted()) return false;
          if (ball && ball->rankFix() != 0 && endTime < 0) {
            goal = ball->rankFix() < live->goalRank();
            endTime = Game07Manager::blockDownTimer();
          }
          if (ball) {
            place = ball->rankNow();
            maxRow = ball->maxCellY();
          }
          exp = live->playGetExp();
          coins = live->playGetCoin();
          return false;
        },
        RACE_FRAMES);
    if (!finished) {
      Say("race " + std::to_string(race) + ": did not end (" + play.error() + ")");
      return 1;
    }
    char line[200];
    std::snprintf(line, sizeof line, "race %d: stage %d place %d %s max-row %d time %.2f exp %d coins %d", race, stage,
                  place,
                  endTime < 0 ? "racing"
                  : goal      ? "goal"
                              : "dead",
                  maxRow, endTime < 0 ? 0.0 : static_cast<double>(endTime), exp, coins);
    Say(line);
    if (ConnectionErrorShowing()) {
      Say("race " + std::to_string(race) + ": no interstitial: the connection check failed (offline)");
      return 1;
    }
    if (scene) {
      const int open = Game07Scene::openStageIdxMax();
      std::snprintf(line, sizeof line, "  rank %d (exp %d of %d), towers open 0-%d", scene->GetRankExp_rank(),
                    scene->GetRankExp_exp(), scene->rankExp().GetExpMax(), open);
      Say(line);
    }
  }
  return 0;
}

}  // namespace

int RunAutoplay(Args& args) {
  auto races = args.GetInt("races", 0, 100'000, 3);
  auto bot = args.GetInt("bot", 0, 10, 1);
  auto seed = args.GetInt("seed", INT32_MIN, INT32_MAX, 0);
  if (!races || !bot || !seed) return 2;
  platform::Texture::KeepNoPixels(true);  // nothing is drawn: no picture need be kept anywhere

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

  platform::Input::SetScreenSize(platform::REFERENCE_SCREEN_WIDTH, platform::REFERENCE_SCREEN_HEIGHT);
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
    // The shell seeds the engine's random source, and each race its tower, from the clock; with
    // --seed both follow it instead, so that a run replays exactly.
    if (args.Has("seed")) {
      Game07SceneGroup::Game07Manager::_useFixedSeed = true;
      Game07SceneGroup::Game07Manager::_fixedSeed = static_cast<uint32_t>(*seed);
    }
    platform::Random::InitState(static_cast<int>(*seed));
    status = PlayRaces(play, static_cast<int>(*races), static_cast<int>(*bot));
    Say("interstitials seen: " + std::to_string(play.interstitialsSeen()));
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
