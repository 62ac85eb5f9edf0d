// The result sequence killed in every one of its states. A child process (this test program
// again, running ResultKillChild) plays one race's result on a prepared save: the clear, the
// review prompt, the result, the experience count-up with a tower opening, the video watched,
// the coin count-up, the scratch card with a coin, an experience and a skin prize and the
// ticket video. It is killed (SIGKILL) in each state it enters, at the state's start and a few
// frames into it (mid-way through the count-ups and the videos). After each kill the save, loaded as the next start
// would load it, must hold exactly what the game had paid when the step in progress began (so nothing paid is lost),
// and never more than the whole sequence pays (so nothing is paid twice).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/device/Vibrator.h"
#include "progression/Game07SceneFixture.h"
#include "race/Game07Manager.h"
#include "race/ResultProbe.h"
#include "scenes/Game07TitleLayout.h"

using namespace Game07SceneGroup;
using platform::ads::HouseAdNetwork;
namespace fs = std::filesystem;

namespace {

constexpr const char* ENV_DIR = "BALLSPIRE_RESULT_KILL_DIR";      // the save folder of the child
constexpr const char* ENV_AT = "BALLSPIRE_RESULT_KILL_AT";        // the state entry to die in (-1: none)
constexpr const char* ENV_AFTER = "BALLSPIRE_RESULT_KILL_AFTER";  // frames into that state
constexpr const char* ENV_OUT = "BALLSPIRE_RESULT_KILL_OUT";      // what the child knew when it died

// What the save holds of the player's winnings.
struct Paid {
  int coin = 0, rank = 0, exp = 0, scratch = 0, skin0 = 0, skin1 = 0, review = 0, playCount = 0;
  static Paid Now() {
    using LocalUserDataGroup::LocalUserData;
    // Skins 0 and 27 are owned whether saved or not.
    const int always = 1 | (1 << 27);
    return {LocalUserData::_g07Coin,
            LocalUserData::_g07Rank,
            LocalUserData::_g07Exp,
            LocalUserData::_g07ScratchItem,
            LocalUserData::_g07SkinItem0 | always,
            LocalUserData::_g07SkinItem1,
            LocalUserData::_g07ReviewFlag,
            LocalUserData::_g07PlayCount};
  }
  std::string Line() const {
    std::ostringstream s;
    s << coin << ' ' << rank << ' ' << exp << ' ' << scratch << ' ' << skin0 << ' ' << skin1 << ' ' << review << ' '
      << playCount;
    return s.str();
  }
  static Paid Parse(std::istream& in) {
    Paid p;
    in >> p.coin >> p.rank >> p.exp >> p.scratch >> p.skin0 >> p.skin1 >> p.review >> p.playCount;
    return p;
  }
  bool operator==(const Paid&) const = default;
};
// coin rank exp scratch skins0 skins1 review plays
void PrintTo(const Paid& p, std::ostream* os) { *os << p.Line(); }

// The child: plays the result on the save of ENV_DIR and dies where it is told.
class ResultKillChild : public Game07SceneTest {};

TEST_F(ResultKillChild, PlaysTheResult) {
  const char* saveDir = std::getenv(ENV_DIR);
  if (!saveDir) GTEST_SKIP() << "run by ResultKill as its child";
  const int at = std::atoi(std::getenv(ENV_AT));
  const int after = std::atoi(std::getenv(ENV_AFTER));
  const std::string out = std::getenv(ENV_OUT);
  const std::string own = dir;
  dir = saveDir;
  Start();
  platform::HostActivity::currentActivity()->SetUrlOpener(std::make_unique<platform::RecordingUrlOpener>());
  platform::Random::InitState(11);
  using CommonSceneGroup::Transition;
  ASSERT_TRUE(
      RunUntil([] { return Scene()->IsTitleIdle() && Transition::IsEndClose() && Scene()->_btnPlay->interactable(); }));
  Tap(scenes::GAME07_BUTTON_PLAY);
  Game07Manager* m = Game07Manager::Get();
  ASSERT_TRUE(RunUntil([&] { return m->IsRacing(); }));
  Game07ResultProbe::Finish(*m, {1, 2, 3, 4, 5}, true, 600, 10);

  int entries = -1, lastMove = -1, lastStep = -1, framesIn = 0;
  bool cardSet = false, ticketVideo = false;
  std::string states;
  Paid known = Paid::Now();
  for (int f = 0; f < 60 * 300; ++f) {
    const int mv = m->move(), st = Game07ResultProbe::Step(*m);
    if (mv != lastMove || st != lastStep) known = Paid::Now();  // each step begins on what was saved
    if (mv != lastMove) {
      ++entries;
      framesIn = 0;
      states += " " + std::to_string(mv);
    }
    lastMove = mv;
    lastStep = st;
    // A state shorter than `after` frames is killed as the next one begins.
    if (at >= 0 && (entries > at || (entries == at && framesIn == after))) {
      std::ofstream(out) << "KILLED " << mv << "\n" << known.Line() << "\n";
      raise(SIGKILL);
    }
    ++framesIn;
    if (m->IsPlayEnd() && Scene()->IsTitleIdle()) break;

    // The answers: not now, the video, the card; on the card a coin, an experience and a skin
    // prize, then the ticket video once, then no thanks.
    if (m->IsReviewDlgWait()) Game07Scene::OnClickButtonIdx(Game07Manager::BTN_IDX_NOT_NOW);
    if (m->IsRewardOfferWait()) Game07Scene::OnClickButtonIdx(Game07Manager::BTN_IDX_REWARD);
    if (m->IsScratchOfferWait()) Game07Scene::OnClickButtonIdx(Game07Manager::BTN_IDX_SCRATCH);
    if (m->IsSkinNoticeWait()) Scene()->OnClickButtonNewGetSkinClose();
    if (m->IsScratchCardWait() && Game07Scene::_onClickButtonIdx < 0) {
      if (!cardSet) {
        cardSet = true;
        Game07ResultProbe::SetPrize(*m, 0, 20);
        Game07ResultProbe::SetPrize(*m, 1, -1000);
        Game07ResultProbe::SetPrize(*m, 2, 0);
      }
      const int opened = m->scrtSelectCount();
      if (LocalUserDataGroup::LocalUserData::_g07ScratchItem > 0 && opened < 3) {
        Game07Scene::OnClickButtonIdx(opened);
      } else if (!ticketVideo) {
        ticketVideo = true;
        Game07Scene::OnClickButtonIdx(Game07Manager::BTN_IDX_ITEM);
      } else {
        Game07Scene::OnClickButtonIdx(Game07Manager::BTN_IDX_NO_THANKS);
      }
    }
    if (HouseAdNetwork* ads = HouseAdNetwork::Current())
      if ((ads->showing() == HouseAdNetwork::Showing::Rewarded && ads->rewardEarned()) ||
          (ads->showing() == HouseAdNetwork::Showing::Interstitial && ads->closeButton()))
        ads->Close();
    Frame();
  }
  std::ofstream(out) << "END " << entries + 1 << states << "\n" << Paid::Now().Line() << "\n";
  dir = own;
}

struct ChildRun {
  bool killed = false;
  int exitCode = -1;
  std::string head;  // "KILLED <state>" or "END <states> <state list>"
  Paid paid;
};

class ResultKill : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ballspire-result-kill-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    // A player at rank 4, 500 short of rank 5 (which opens tower 2), holding three tickets.
    using LocalUserDataGroup::LocalUserData;
    fs::create_directories(root + "/base");
    ASSERT_TRUE(platform::Prefs::Open(root + "/base"));
    LocalUserData::LoadAll();
    LocalUserData::_g07Rank = 4;
    LocalUserData::_g07Exp = Game07RankExp::GetExpMax(4) - 500;
    LocalUserData::_g07ScratchItem = 3;
    LocalUserData::SaveG07Rank();
    LocalUserData::SaveG07Exp();
    LocalUserData::SaveG07ScratchItem();
    ASSERT_TRUE(LocalUserData::ExecSave());
    initial = Paid::Now();
    platform::Prefs::Close();
  }
  void TearDown() override {
    platform::Prefs::Close();
    fs::remove_all(root);
  }
  // A fresh copy of the prepared save for each child.
  ChildRun RunChild(int at, int after, const std::string& name) {
    const std::string d = root + "/" + name;
    fs::create_directories(d);
    for (const auto& e : fs::directory_iterator(root + "/base")) fs::copy(e.path(), d / e.path().filename());
    const std::string out = d + "/child.txt";
    const pid_t pid = fork();
    if (pid == 0) {
      setenv(ENV_DIR, d.c_str(), 1);
      setenv(ENV_AT, std::to_string(at).c_str(), 1);
      setenv(ENV_AFTER, std::to_string(after).c_str(), 1);
      setenv(ENV_OUT, out.c_str(), 1);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
      execl("/proc/self/exe", "test_race", "--gtest_filter=ResultKillChild.PlaysTheResult",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildRun r;
    r.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::getline(in, r.head);
    r.paid = Paid::Parse(in);
    lastDir = d;
    return r;
  }
  // The save of the last child as the next start loads it.
  Paid Restart() {
    platform::Prefs::Close();
    EXPECT_TRUE(platform::Prefs::Open(lastDir));
    LocalUserDataGroup::LocalUserData::LoadAll();
    const Paid p = Paid::Now();
    platform::Prefs::Close();
    return p;
  }

  std::string root, lastDir;
  Paid initial;
};

TEST_F(ResultKill, AKillInAnyStateLosesAtMostTheStepInProgress) {
  // The whole sequence once, to know its states and what it pays.
  const ChildRun whole = RunChild(-1, 0, "whole");
  ASSERT_EQ(whole.exitCode, 0);
  std::istringstream head(whole.head);
  std::string word;
  int count = 0;
  head >> word >> count;
  ASSERT_EQ(word, "END");
  std::vector<int> states;
  for (int s; head >> s;) states.push_back(s);
  ASSERT_EQ(static_cast<int>(states.size()), count);
  // 30 and 50 run within the tick that enters them: nothing can be killed between their start
  // and their end.
  for (int s : {22, 102, 100, 31, 32, 33, 34, 101, 35, 36, 40, 46, 41, 42, 43, 44, 45, 49, 52, 0})
    EXPECT_NE(std::find(states.begin(), states.end(), s), states.end()) << "state " << s << " is met: " << whole.head;
  const Paid end = whole.paid;
  EXPECT_EQ(end, Restart());
  EXPECT_EQ(end.coin - initial.coin, 10 * 5 + 20) << "the video's five times the race's coins, and the card's";
  EXPECT_EQ(end.rank, 5);
  EXPECT_EQ(end.scratch, 3) << "three used, three from the video";
  EXPECT_EQ(end.review, 1);
  EXPECT_EQ(end.playCount, initial.playCount + 1);
  EXPECT_NE((end.skin0 ^ initial.skin0) | (end.skin1 ^ initial.skin1), 0) << "the card's skin";

  // Each state as it begins, one frame in, and (where it lasts) half a second in: mid-way
  // through the count-ups, the videos and the card's slide. The title (the last) only as it
  // comes back.
  for (int k = 0; k < count; ++k) {
    for (int after : k + 1 < count ? std::vector<int>{0, 1, 30} : std::vector<int>{0}) {
      SCOPED_TRACE("state " + std::to_string(states[static_cast<size_t>(k)]) + " (entry " + std::to_string(k) + "), " +
                   std::to_string(after) + " frames in");
      const ChildRun r = RunChild(k, after, "kill" + std::to_string(k) + "_" + std::to_string(after));
      ASSERT_TRUE(r.killed) << r.head << " exit " << r.exitCode;
      const Paid saved = Restart();
      EXPECT_EQ(saved, r.paid) << "the save, and what had been paid when the step in progress began";
      EXPECT_LE(saved.coin, end.coin);
      EXPECT_LE(saved.rank * 100000 + saved.exp, end.rank * 100000 + end.exp);
      EXPECT_LE(saved.playCount, end.playCount);
      fs::remove_all(lastDir);
    }
  }
}

}  // namespace
