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
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "race/Game07StageBlock.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07ResultLayout.h"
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

// What the result screens paid, as the bot saw them: the race's experience (raw), whether the
// coins were multiplied by the video, and the prizes behind the seals it opened.
struct ResultLog {
  int exp = 0;
  std::string video = "no offer";
  std::string card;
  bool itemVideoTaken = false;
};

bool IsResultWaiting(const Game07SceneGroup::Game07Manager& m) {
  return m.IsReviewDlgWait() || m.IsRewardOfferWait() || m.IsScratchOfferWait() || m.IsScratchCardWait() ||
         m.IsSkinNoticeWait();
}

// One answer to what the result waits for, tapped as a player would: "not now" to the review, the
// reward video on every other race (no thanks on the others), yes to the scratch card, the seals
// in order while tickets last (OK to the notice of a skin won), the ticket video once a card, then
// next or no thanks.
bool ResultTurn(ShellAutoplayGroup::ShellAutoplay& play, const Game07SceneGroup::Game07Manager& m, int race,
                ResultLog& log) {
  using Game07SceneGroup::Game07Manager;
  using LocalUserDataGroup::LocalUserData;
  if (m.IsReviewDlgWait()) return play.Tap(scenes::GAME07_BUTTON_REVIEW_NOT_NOW);
  if (m.IsRewardOfferWait()) {
    log.exp = m.playGetExp();
    const bool watch = race % 2 == 1;
    log.video = watch ? "video watched" : "video declined";
    if (!play.Tap(watch ? scenes::GAME07_BUTTON_RESULT_REWARD : scenes::GAME07_BUTTON_RESULT_NO_THANKS)) return false;
    // An advert that could not be shown pays nothing extra; the line says what the counter got.
    return true;
  }
  if (m.IsScratchOfferWait()) return play.Tap(scenes::GAME07_BUTTON_RESULT_SCRATCH);
  if (m.IsSkinNoticeWait()) return play.Tap(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK);
  const int opened = m.scrtSelectCount();
  if (LocalUserData::_g07ScratchItem > 0 && opened < Game07Manager::SCRT_SELECT_MAX) {
    const int v = m.scrtSelect(opened);
    log.card +=
        std::string(log.card.empty() ? " " : ", ") + (v > 0   ? std::to_string(v) + " coins"
                                                      : v < 0 ? std::to_string(-v) + " exp"
                                                              : "skin " + std::to_string(m.scrtBigWinSkinItemIdx()));
    return play.Tap(scenes::GAME07_SCRATCH_SEAL + std::to_string(opened));
  }
  if (opened < Game07Manager::SCRT_SELECT_MAX && !log.itemVideoTaken) {
    log.itemVideoTaken = true;
    return play.Tap(scenes::GAME07_BUTTON_SCRATCH_ITEM);
  }
  return play.Tap(opened >= Game07Manager::SCRT_SELECT_MAX ? scenes::GAME07_BUTTON_SCRATCH_NEXT
                                                           : scenes::GAME07_BUTTON_SCRATCH_NO_THANKS);
}

// The skin collection, visited from the title as a player would before a race. When the coins
// cover a draw it buys one first: the first of pages 0, 2 and 4 (in that order) with a skin left
// and a price within the coins, through its draw button, closing the notice of a skin won (one
// line: what it paid and what it got). Then it pages to the skin just won, else the newest owned
// ball skin that is not worn (else block skin; else it taps the ball skin worn, which changes
// nothing), chooses it and closes again. One line: the skins owned and what the ball and the
// blocks wear now. Returns the exit status.
int VisitSkins(ShellAutoplayGroup::ShellAutoplay& play, platform::Ref<Game07SceneGroup::Game07Scene>& scene,
               long long maxFrames) {
  using Game07SceneGroup::Game07Scene;
  using LocalUserDataGroup::LocalUserData;
  constexpr int PAGE = Game07Scene::SKIN_PAGE_ITEM_MAX;
  auto idle = [&] { return !scene || (scene->IsSkinLayerIdle() && scene->IsSkinPageSelAtRest()); };
  if (!play.Tap(scenes::GAME07_BUTTON_SKIN, maxFrames) || !play.RunUntil(idle, maxFrames) || !scene) {
    Say("skins: the skin collection did not open (" + play.error() + ")");
    return 1;
  }
  auto pageTo = [&](int page) {
    for (int guard = 0; scene && scene->SkinPageIdx() != page && guard < Game07Scene::SKIN_PAGE_MAX * 2; ++guard) {
      const char* arrow =
          scene->SkinPageIdx() < page ? scenes::GAME07_SKIN_PAGE_ARROW_R : scenes::GAME07_SKIN_PAGE_ARROW_L;
      if (!play.Tap(arrow, maxFrames) || !play.RunUntil(idle, maxFrames)) return false;
    }
    return scene && scene->SkinPageIdx() == page;
  };

  int won = -1;
  struct Shop {
    int page;
    int price;
    const char* button;
  };
  const Shop shops[] = {{0, scene->page0UseCoin(), scenes::GAME07_BUTTON_SKIN_PAGE0_RANDOM_GET},
                        {2, scene->page2UseCoin(), scenes::GAME07_BUTTON_SKIN_PAGE2_COIN},
                        {4, scene->page4UseCoin(), scenes::GAME07_BUTTON_SKIN_PAGE4_COIN}};
  for (const Shop& shop : shops) {
    bool left = false;
    for (int k = 0; k < PAGE; ++k) left = left || !LocalUserData::IsGetG07SkinItem(shop.page * PAGE + k);
    if (!left || LocalUserData::_g07Coin < shop.price) continue;
    const auto pointsBefore = LocalUserData::_g07SkinUsePoints;
    const int coinsBefore = LocalUserData::_g07Coin;
    auto drawn = [&] { return !scene || (!scene->IsSkinDrawRunning() && scene->IsSkinLayerIdle()); };
    if (!pageTo(shop.page) || !play.Tap(shop.button, maxFrames) || !scene || !scene->IsSkinDrawRunning()) {
      Say("skins: the draw on page " + std::to_string(shop.page) + " could not be pressed (" + play.error() + ")");
      return 1;
    }
    auto noticeOrDone = [&] { return drawn() || (scene && scene->gobjNewGetSkinLayer()->activeSelf()); };
    if (!play.RunUntil(noticeOrDone, maxFrames) || !scene) {
      Say("skins: the draw did not end (" + play.error() + ")");
      return 1;
    }
    std::string got;
    if (scene->gobjNewGetSkinLayer()->activeSelf()) {
      won = scene->skinSelRandomSkinIdxHit();  // the skin the notice shows
      if (!play.Tap(scenes::GAME07_BUTTON_NEW_GET_SKIN_OK, maxFrames) || !play.RunUntil(drawn, maxFrames)) {
        Say("skins: the notice of a new skin did not close (" + play.error() + ")");
        return 1;
      }
      got = "won skin " + std::to_string(won);
    }
    for (int k = 0; k < PAGE && got.empty(); ++k) {
      const int skin = shop.page * PAGE + k, slot = Game07Scene::_skinSelPointSaveIdx[static_cast<size_t>(skin)];
      if (Game07Scene::_skinSelPointMaxs[static_cast<size_t>(skin)] > 0 &&
          LocalUserData::_g07SkinUsePoints[slot] != pointsBefore[static_cast<size_t>(slot)])
        got = "a point for skin " + std::to_string(skin) + " (" +
              std::to_string(LocalUserData::_g07SkinUsePoints[slot]) + " of " +
              std::to_string(Game07Scene::_skinSelPointMaxs[static_cast<size_t>(skin)]) + ")";
    }
    Say("skins: drew on page " + std::to_string(shop.page) + " for " +
        std::to_string(coinsBefore - LocalUserData::_g07Coin) + " coins (" + std::to_string(LocalUserData::_g07Coin) +
        " left): " + (got.empty() ? "nothing" : got));
    break;
  }

  std::string owned;
  int ownedCount = 0;
  for (int i = 0; i < Game07Scene::SKIN_MAX; ++i)
    if (LocalUserData::IsGetG07SkinItem(i)) owned += (ownedCount++ ? " " : "") + std::to_string(i);
  auto choosable = [](int i) {
    return LocalUserData::IsGetG07SkinItem(i) && i != LocalUserData::_g07UseBallSkinIdx &&
           i != LocalUserData::_g07UseBlockSkinIdx;
  };
  int choice = won >= 0 && choosable(won) ? won : -1;
  for (int i = Game07Scene::SKIN_BLOCK_IDX_START - 1; i >= 0 && choice < 0; --i) choice = choosable(i) ? i : -1;
  for (int i = Game07Scene::SKIN_MAX - 1; i >= Game07Scene::SKIN_BLOCK_IDX_START && choice < 0; --i)
    choice = choosable(i) ? i : -1;
  const bool worn = choice < 0;
  if (worn) choice = LocalUserData::_g07UseBallSkinIdx;
  if (!pageTo(choice / PAGE)) {
    Say("skins: could not page to skin " + std::to_string(choice) + " (" + play.error() + ")");
    return 1;
  }
  if (!scene || !play.Tap(scenes::GAME07_SKIN_SEL_BTN + std::to_string(choice), maxFrames)) {
    Say("skins: skin " + std::to_string(choice) + " could not be chosen (" + play.error() + ")");
    return 1;
  }
  const std::string chose = std::string("chose ") + (choice < Game07Scene::SKIN_BLOCK_IDX_START ? "ball" : "block") +
                            " skin " + std::to_string(choice) + (worn ? " (worn already)" : "");
  auto title = [&] { return !scene || scene->IsTitleIdle(); };
  if (!play.Tap(scenes::GAME07_BUTTON_SKIN_BACK, maxFrames) || !play.RunUntil(title, maxFrames) || !scene) {
    Say("skins: the skin collection did not close (" + play.error() + ")");
    return 1;
  }
  Say("skins: " + std::to_string(ownedCount) + " of " + std::to_string(Game07Scene::SKIN_MAX) + " owned (" + owned +
      "), " + chose + "; the ball wears " + std::to_string(LocalUserData::_g07UseBallSkinIdx) + ", the blocks " +
      std::to_string(LocalUserData::_g07UseBlockSkinIdx));
  return 0;
}

// The races, once the shell has reached the game scene. Each goes as a player's would: on the
// title the bot swipes the tower list over to the next open tower in turn, presses Play, and plays
// the player's ball through the touch sensor until the title is back. Before the first, and
// before any other when a skin is affordable, it visits the skin collection. Three lines per
// race: the tower, the player's place and how the race ended, the highest row, the race time, the
// experience (raw) and coins collected; the models the player's ball and the blocks were made of;
// then the rank and the towers open after it. Returns the exit status.
int PlayRaces(ShellAutoplayGroup::ShellAutoplay& play, int races, int bot) {
  using Game07SceneGroup::Game07Manager;
  using Game07SceneGroup::Game07Scene;
  using LocalUserDataGroup::LocalUserData;
  platform::Ref<Game07Manager> live(platform::FindFirstObjectOfType<Game07Manager>());
  platform::Ref<Game07Scene> scene(platform::FindFirstObjectOfType<Game07Scene>());
  if (!live || !scene) {
    Say("error: the game scene has no race manager or no title");
    return 1;
  }
  platform::GameObject::Create("PlayerBallBot")->AddComponent<Game07SceneGroup::Game07PlayerBallBot>(bot, true);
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
    // The skins before the first race, and again whenever the coins buy one (the Skins button
    // pulses).
    if (race == 1 || scene->IsSkinSelBtnPulsing()) {
      if (int status = VisitSkins(play, scene, TITLE_FRAMES)) return status;
      if (!play.RunUntil(settled, TITLE_FRAMES) || !scene) {
        Say("race " + std::to_string(race) + ": the title never came back from the skins (" + play.error() + ")");
        return 1;
      }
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
    // What the player's ball and the tower are made of (the packaged skin models).
    std::string ballModel = ball && ball->gobjModel() ? ball->gobjModel()->name() : "none", blockModel = "none";
    for (platform::Transform* child : live->trBlockBase()->children())
      if (child->gameObject().GetComponent<Game07SceneGroup::Game07StageBlock>()) {
        blockModel = child->gameObject().name();
        break;
      }
    // Until the scene has taken the screen back from the race, the player's figures are read
    // every frame.
    int place = 0, maxRow = 0, exp = 0, coins = 0;
    float endTime = -1;
    bool goal = false;
    // The race, then its result screens: each time the result waits for a button the bot taps
    // one (ResultTurn), until the scene has the screen again.
    const int coinBefore = LocalUserData::_g07Coin;
    ResultLog paid;
    bool finished = false, raceOver = false;
    for (;;) {
      const bool waited = play.RunUntil(
          [&] {
            if (!live || !scene || !scene->IsPlaying() || ConnectionErrorShowing()) return true;
            if (!live->IsRaceStarted()) return false;
            if (ball && ball->rankFix() != 0 && endTime < 0) {
              goal = ball->rankFix() < live->goalRank();
              endTime = Game07Manager::blockDownTimer();
            }
            // The race's own figures, the clear bonus with them, until the result window.
            raceOver = raceOver || (live->IsResult() && !live->IsClearDrct() && !live->IsMissDrct());
            if (!raceOver) {
              if (ball) {
                place = ball->rankNow();
                maxRow = ball->maxCellY();
              }
              exp = live->playGetExp();
              coins = live->playGetCoin();
            }
            return IsResultWaiting(*live);
          },
          RACE_FRAMES);
      if (!waited) break;
      if (!live || !scene || !scene->IsPlaying() || ConnectionErrorShowing()) {
        finished = true;
        break;
      }
      if (!ResultTurn(play, *live, race, paid)) {
        Say("race " + std::to_string(race) + ": the result screens stuck (" + play.error() + ")");
        return 1;
      }
    }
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
    std::snprintf(line, sizeof line, "  paid: coins %d (%s), exp %d%s%s", LocalUserData::_g07Coin - coinBefore,
                  paid.video.c_str(), paid.exp, paid.card.empty() ? "" : ", card:", paid.card.c_str());
    Say(line);
    Say("  ball " + ballModel + ", blocks " + blockModel);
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

// The options and the name, once, before the races, through the title's own buttons and field:
// both switches off and on again (each saved at once), back to the title, then a name typed over
// the old one and confirmed with Enter. Returns the exit status.
int WalkOptionsAndName(ShellAutoplayGroup::ShellAutoplay& play) {
  using Game07SceneGroup::Game07Scene;
  using LocalUserDataGroup::LocalUserData;
  platform::Ref<Game07Scene> scene(platform::FindFirstObjectOfType<Game07Scene>());
  auto idle = [&] { return !scene || (scene->IsTitleIdle() && CommonSceneGroup::Transition::IsEndClose()); };
  if (!play.RunUntil(idle, 60 * 30) || !scene || !play.Tap(scenes::GAME07_BUTTON_OPTION) ||
      !play.RunUntil([&] { return !scene || scene->IsOptionOpen(); }, 60)) {
    Say("options: could not be opened (" + play.error() + ")");
    return 1;
  }
  struct Switch {
    const char* button;
    const char* what;
    bool* flag;
  };
  for (Switch s : {Switch{scenes::GAME07_BUTTON_OPTION_SOUND, "sound", &LocalUserData::_soundFlag},
                   Switch{scenes::GAME07_BUTTON_OPTION_VIBRATION, "vibration", &LocalUserData::_vibrationFlag}}) {
    for (int turn = 0; turn < 2; ++turn) {
      const bool before = *s.flag;
      if (!play.Tap(s.button) || *s.flag == before) {
        Say(std::string("options: the ") + s.what + " switch did not turn (" + play.error() + ")");
        return 1;
      }
      Say(std::string("options: ") + s.what + (*s.flag ? " on" : " off"));
    }
  }
  if (!play.Tap(scenes::GAME07_BUTTON_OPTION_BACK) || !play.RunUntil(idle, 60 * 5) || !scene) {
    Say("options: the way back to the title did not work (" + play.error() + ")");
    return 1;
  }
  constexpr const char* NAME = "Autoplay";
  if (!play.Tap(scenes::GAME07_NAME_FIELD) || !scene->_iptFldPlayerName->isFocused()) {
    Say("name: the field took no keys (" + play.error() + ")");
    return 1;
  }
  play.PressKey(platform::KeyCode::End);
  for (size_t i = scene->_iptFldPlayerName->text().size(); i > 0; --i) play.PressKey(platform::KeyCode::Backspace);
  play.TypeText(NAME);
  play.PressKey(platform::KeyCode::Enter);
  if (LocalUserData::_playerName != NAME || !scene->IsTitleIdle()) {
    Say("name: \"" + LocalUserData::_playerName + "\" was kept, not \"" + NAME + "\"");
    return 1;
  }
  Say(std::string("name: \"") + NAME + "\" saved");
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
  } else if ((status = WalkOptionsAndName(play)) == 0) {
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
