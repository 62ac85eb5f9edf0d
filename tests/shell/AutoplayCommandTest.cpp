#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "content/AssetCatalogue.h"
#include "platform/storage/Prefs.h"
#include "progression/LocalUserData.h"

namespace {

// Runs the binary; returns its exit status and fills `out` with what it printed.
int RunBinary(const std::string& args, std::string& out) {
  std::string cmd = std::string(BALLSPIRE_BINARY) + " " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) out += buf.data();
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AutoplayCommandTest, PlaysFromTheSplashThroughTheTermsAndRaces) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ballspire-autoplay-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  std::string out;
  EXPECT_EQ(RunBinary("autoplay --races 2 --seed 7 --data-dir " + tmpl, out), 0) << out;
  EXPECT_NE(out.find("splash shown"), std::string::npos) << out;
  EXPECT_NE(out.find("terms shown"), std::string::npos) << out;
  EXPECT_NE(out.find("page of ButtonPrivacy read"), std::string::npos) << "the packaged pages open offline\n" << out;
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  // Both races were started from the title's Play and played to their end by the bot, a line
  // each, with the rank and the open towers after it.
  EXPECT_NE(out.find("race 1: stage 0 place "), std::string::npos) << out;
  EXPECT_NE(out.find("race 2: stage 0 place "), std::string::npos) << out;
  EXPECT_EQ(out.find("race 3:"), std::string::npos) << out;
  EXPECT_NE(out.find("  rank "), std::string::npos) << out;
  EXPECT_NE(out.find("), towers open 0-"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::exists(tmpl + "/save.sqlite3"));
  // Before the races: both switches off and back on, through the options' buttons, and a name
  // typed into the title's field.
  const size_t options =
      out.find("options: sound off\noptions: sound on\noptions: vibration off\noptions: vibration on\n");
  EXPECT_NE(options, std::string::npos) << out;
  EXPECT_LT(options, out.find("name: \"Autoplay\" saved")) << out;
  EXPECT_LT(out.find("name: \"Autoplay\" saved"), out.find("race 1:")) << out;
  {
    ASSERT_TRUE(platform::Prefs::Open(tmpl));
    EXPECT_EQ(platform::Prefs::GetString("playerName"), "Autoplay");
    EXPECT_EQ(platform::Prefs::GetInt("soundFlag"), 1);
    EXPECT_EQ(platform::Prefs::GetInt("vibrationFlag"), 1);
    platform::Prefs::Close();
  }
  std::filesystem::remove_all(tmpl);
  std::filesystem::create_directory(tmpl);

  // A terms page that cannot be read stops the run with the reason.
  std::string missing;
  EXPECT_EQ(RunBinary("autoplay --data-dir " + tmpl + " --terms-url file:///nonexistent/terms.html", missing), 1);
  EXPECT_NE(missing.find("did not load"), std::string::npos) << missing;
  std::filesystem::remove_all(tmpl);

  // An unreachable connectivity probe (--probe-url) keeps the first race from starting: the game
  // shows its connection error instead.
  std::string offline;
  EXPECT_EQ(RunBinary("autoplay --data-dir " + tmpl + " --probe-url file:///nonexistent/probe.html", offline), 1);
  EXPECT_NE(offline.find("race 1: not started: the connection check failed"), std::string::npos) << offline;
  std::filesystem::remove_all(tmpl);

  std::string bad;
  EXPECT_EQ(RunBinary("autoplay --races -1", bad), 2);
}

// The bot plays through the result screens as a player would (the video on every other race,
// the scratch card whenever it has picked up three tickets) and says what each race paid; the
// coins it reports (less what it spent on skins) are the coins saved.
TEST(AutoplayCommandTest, ResultsAndScratchCardsArePlayedThroughAndWhatEachRacePaidIsSaid) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ballspire-autoplay-test-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  std::string out;
  ASSERT_EQ(RunBinary("autoplay --races 4 --seed 5 --data-dir " + tmpl, out), 0) << out;
  int races = 0, coins = 0;
  for (size_t at = out.find("  paid: coins "); at != std::string::npos; at = out.find("  paid: coins ", at + 1)) {
    ++races;
    coins += std::atoi(out.c_str() + at + 14);
  }
  // Less what it spent on skin draws between the races.
  for (size_t at = out.find("skins: drew on page "); at != std::string::npos;
       at = out.find("skins: drew on page ", at + 1))
    coins -= std::atoi(out.c_str() + out.find(" for ", at) + 5);
  EXPECT_EQ(races, 4) << out;
  EXPECT_NE(out.find("(video watched)"), std::string::npos) << out;
  EXPECT_NE(out.find("(video declined)"), std::string::npos) << out;
  EXPECT_NE(out.find(", card: "), std::string::npos) << "three tickets picked up, a card scratched\n" << out;
  ASSERT_TRUE(platform::Prefs::Open(tmpl));
  EXPECT_EQ(platform::Prefs::GetInt("g07Coin"), coins) << out;
  platform::Prefs::Close();
  std::filesystem::remove_all(tmpl);
}

// Before racing, the bot visits the skins: on a save that owns ball skin 5 it chooses it, and
// the race's ball is made of that packaged model (the headless run loads the real ones).
TEST(AutoplayCommandTest, ChoosesAnOwnedSkinAndRacesInIt) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ballspire-autoplay-skin-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  using LocalUserDataGroup::LocalUserData;
  ASSERT_TRUE(platform::Prefs::Open(tmpl));
  LocalUserData::LoadAll();
  LocalUserData::SaveG07SkinItem(5);
  ASSERT_TRUE(LocalUserData::ExecSave());
  ASSERT_TRUE(platform::Prefs::Close());
  std::string out;
  EXPECT_EQ(RunBinary("autoplay --races 1 --seed 7 --data-dir " + tmpl, out), 0) << out;
  EXPECT_NE(out.find("skins: 3 of 45 owned (0 5 27), chose ball skin 5; the ball wears 5, the blocks 27"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  ball Game07SkinModel_Ball_sphere_05, blocks Game07SkinModel_Block_01_01"), std::string::npos)
      << out;
  // On a fresh save there is nothing else to wear: the bot taps the ball it has.
  std::string fresh;
  EXPECT_EQ(RunBinary("autoplay --races 1 --seed 7", fresh), 0) << fresh;
  EXPECT_NE(fresh.find("skins: 2 of 45 owned (0 27), chose ball skin 0 (worn already)"), std::string::npos) << fresh;
  std::filesystem::remove_all(tmpl);
}

// With the coins for a draw, the bot buys one before racing, wears the ball it won and races in
// it; the skins owned are reported after the purchase.
TEST(AutoplayCommandTest, BuysASkinItCanAffordWearsItAndRacesInIt) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ballspire-autoplay-buy-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  using LocalUserDataGroup::LocalUserData;
  ASSERT_TRUE(platform::Prefs::Open(tmpl));
  LocalUserData::LoadAll();
  LocalUserData::_g07Coin = 120;
  LocalUserData::SaveG07Coin();
  ASSERT_TRUE(LocalUserData::ExecSave());
  ASSERT_TRUE(platform::Prefs::Close());
  std::string out;
  EXPECT_EQ(RunBinary("autoplay --races 1 --seed 7 --data-dir " + tmpl, out), 0) << out;
  int won = -1;
  const size_t at = out.find("skins: drew on page 0 for 100 coins (20 left): won skin ");
  ASSERT_NE(at, std::string::npos) << out;
  ASSERT_EQ(std::sscanf(out.c_str() + at, "skins: drew on page 0 for 100 coins (20 left): won skin %d", &won), 1);
  ASSERT_GE(won, 1);
  ASSERT_LE(won, 8);
  const std::string n = std::to_string(won);
  EXPECT_NE(out.find("skins: 3 of 45 owned (0 " + n + " 27), chose ball skin " + n + "; the ball wears " + n),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string("  ball Game07SkinModel_") + catalogue::SKIN_MODEL_NAMES[won] + ","),
            std::string::npos)
      << out;
  std::filesystem::remove_all(tmpl);
}

// With --seed the races replay exactly, whenever they are run: the towers' clock seed and the
// engine's random source both follow it.
TEST(AutoplayCommandTest, ASeedReplaysTheSameRaces) {
  auto races = [] {
    std::string out;
    RunBinary("autoplay --races 2 --seed 7", out);
    std::string lines;
    for (size_t at = out.find("race "); at != std::string::npos; at = out.find("race ", at + 1))
      lines += out.substr(at, out.find('\n', at) - at) + "\n";
    return lines;
  };
  const std::string first = races();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the clock has moved on
  EXPECT_EQ(races(), first);
  EXPECT_NE(first.find("race 2: "), std::string::npos) << first;
}

}  // namespace
