/*
 * Takes player data through its whole trip: static fields of LocalUserData, a Save call, the Prefs
 * store, a flush to the file, then LoadAll back into the fields. Some tests follow good values
 * through a reopened store; others plant raw values under a key, or bad values in a field, and
 * check what load and save make of them. The fields and the open store are shared by the whole
 * process, so the fixture gives each test a fresh folder and reloads the fields before the body
 * runs. A store has to be open before LoadAll, and a test that reopens it calls ExecSave first so
 * that the file holds what was saved.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "progression/LocalUserData.h"
#include "support/ScopedTz.h"

using LocalUserDataGroup::LocalUserData;
using platform::DateTime;
using platform::DateTimeKind;
using platform::Prefs;
namespace fs = std::filesystem;

namespace {


// Each test plays on its own save folder; Reopen() is the next start of the game.
class LocalUserDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    // mkdtemp overwrites the six X's in place, so the template is a mutable string and dir is
    // copied from it only afterwards.
    std::string tmpl = (fs::temp_directory_path() / "ballspire-lud-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    ASSERT_TRUE(Prefs::Open(dir));
    // Counting starts once the store is open, so the check in TearDown covers the load below and
    // the test body.
    platform::Log::ResetErrorCount();
    // The fields are static and still hold what the previous test left; loading from the empty
    // folder puts the defaults back.
    LocalUserData::LoadAll();
  }
  void TearDown() override {
    // The store is closed before its folder is deleted, and the error count is read before the
    // engine is reset. A test that logs an error fails here even if its own checks passed.
    Prefs::Close();
    fs::remove_all(dir);
    EXPECT_EQ(platform::Log::ErrorCount(), 0);
    platform::Engine::Reset();
  }
  // Saves nothing itself, so a test that wants its values back calls ExecSave beforehand. A failed
  // ASSERT leaves only this helper: the fields then stay as they were and the test body runs on.
  void Reopen() {
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(dir));
    LocalUserData::LoadAll();
  }
  // Puts raw values in the store as an earlier install (or a hand edit) might have left them.
  void Stored(const char* key, int value) {
    // No flush or reopen is needed, since LoadAll reads the value from the store that is already
    // open.
    Prefs::SetInt(key, value);
    LocalUserData::LoadAll();
  }
  void Stored(const char* key, const std::string& value) {
    Prefs::SetString(key, value);
    LocalUserData::LoadAll();
  }

  std::string dir;
};

// What LoadAll gives when no key is stored. Both skin words are 0 although ball 0 and block 27 are
// in use: loading picks the skins to wear but grants none.
void ExpectDefaults() {
  using L = LocalUserData;
  EXPECT_FALSE(L::_tuppAgreeFlag);
  EXPECT_EQ(L::_playerName, "Player1");
  EXPECT_TRUE(L::_soundFlag);
  EXPECT_TRUE(L::_vibrationFlag);
  EXPECT_EQ(L::_g07SelStgIdx, 0);
  EXPECT_FALSE(L::_g07LookTutoFlag);
  EXPECT_EQ(L::_g07Rank, 1);
  EXPECT_EQ(L::_g07Exp, 0);
  EXPECT_EQ(L::_g07Coin, 0);
  EXPECT_EQ(L::_g07ScratchItem, 0);
  EXPECT_EQ(L::_g07SkinItem0, 0);
  EXPECT_EQ(L::_g07SkinItem1, 0);
  EXPECT_EQ(L::_g07UseBallSkinIdx, 0);
  EXPECT_EQ(L::_g07UseBlockSkinIdx, 27);
  EXPECT_EQ(L::_g07PlayCount, 0);
  // The default cool time is worked out from the clock at load, a year back, so it is compared
  // within a minute and not exactly.
  const DateTime yearAgo = DateTime::Now().AddYears(-1);
  for (const DateTime& t : L::_g07CoolTimes) {
    EXPECT_EQ(t.Kind(), DateTimeKind::Local);
    EXPECT_LT(std::abs((t - yearAgo).TotalSeconds()), 60.0);
  }
  for (int p : L::_g07SkinUsePoints) EXPECT_EQ(p, 0);
  EXPECT_FALSE(L::_g07ReviewFlag);
  EXPECT_EQ(L::_g07LastRank, 0);
  EXPECT_EQ(L::_g07ConVic, 0);
}

TEST_F(LocalUserDataTest, AFreshInstallAndAClearedSaveLoadTheDefaults) {
  ExpectDefaults();
  LocalUserData::_g07Coin = 50;
  LocalUserData::SaveG07Coin();
  LocalUserData::_g07SkinUsePoints[3] = 4;
  LocalUserData::SaveG07SkinUsePoint();
  // A cool time is passed in with its slot, while the coin and the points are written from the
  // fields set just before.
  LocalUserData::SaveG07CoolTime(1, DateTime::Now().AddHours(5));
  LocalUserData::ExecSave();
  // The debug clear: delete every key, flush, load again.
  Prefs::DeleteAll();
  LocalUserData::ExecSave();
  Reopen();
  // The points must be 0 again although slot 3 held 4 in memory: a missing key resets the array,
  // unlike a stored string that is too short, which leaves the remaining entries alone.
  ExpectDefaults();
}

TEST_F(LocalUserDataTest, EveryKeyRoundTripsThroughAReopenedStore) {
  using L = LocalUserData;
  // No kind is given here, yet the reloaded time must equal it and be marked Local.
  const DateTime cool0(2030, 5, 6, 7, 8, 9);
  const DateTime cool2 = DateTime::Now().AddHours(1);
  L::_tuppAgreeFlag = true;
  L::_playerName = "Zoë 'O'";
  L::_soundFlag = false;
  L::_vibrationFlag = false;
  // Stage 4, 999999 coins, 3 scratch items, ball 26 and block 44 are the highest values that
  // loading and saving let stand; one more of each is mended, as
  // ValuesOutOfRangeAreMendedOnLoadAndOnSave shows.
  L::_g07SelStgIdx = 4;
  L::_g07LookTutoFlag = true;
  L::_g07Rank = 12;
  L::_g07Exp = 345;
  L::_g07Coin = 999999;
  L::_g07ScratchItem = 3;
  L::_g07UseBallSkinIdx = 26;
  L::_g07UseBlockSkinIdx = 44;
  L::_g07PlayCount = 77;
  L::_g07ReviewFlag = true;
  L::_g07LastRank = 2;
  L::_g07ConVic = 7;
  L::_g07SkinUsePoints = {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 6};
  L::SaveTuppAgreeFlag();
  L::SavePlayerName();
  L::SaveSoundFlag();
  L::SaveVibrationFlag();
  L::SaveG07SelStgIdx();
  L::SaveG07LookTutoFlag();
  L::SaveG07Rank();
  L::SaveG07Exp();
  L::SaveG07Coin();
  L::SaveG07ScratchItem();
  L::SaveG07UseBallSkinIdx();
  L::SaveG07UseBlockSkinIdx();
  L::SaveG07PlayCount();
  L::SaveG07ReviewFlag();
  L::SaveG07LastRankConVic();
  L::SaveG07SkinUsePoint();
  // Skins are split over two 32-bit words: skin 5 is bit 5 of word 0, and skin 40 is bit 40 - 32 =
  // 8 of word 1.
  L::SaveG07SkinItem(5);
  L::SaveG07SkinItem(40);
  L::SaveG07CoolTime(0, cool0);
  L::SaveG07CoolTime(2, cool2);
  ASSERT_TRUE(L::ExecSave());

  // The names and encodings in the file are what earlier installs read and wrote.
  Prefs::Close();
  // Opened without LoadAll, and read below by literal key strings. A renamed key or a changed
  // encoding fails here even when save and load still agree with each other.
  ASSERT_TRUE(Prefs::Open(dir));
  struct IntKey {
    const char* key;
    int value;
  };
  for (const IntKey& k : std::vector<IntKey>{{"tuppAgreeFlag", 1},
                                             {"soundFlag", 0},
                                             {"vibrationFlag", 0},
                                             {"g07SelStgIdx", 4},
                                             {"g07LookTutoFlag", 1},
                                             {"g07Rank", 12},
                                             {"g07Exp", 345},
                                             {"g07Coin", 999999},
                                             {"g07ScratchItem", 3},
                                             {"g07SkinItem0", 1 << 5},
                                             {"g07SkinItem1", 1 << 8},
                                             {"g07UseBallSkinIdx", 26},
                                             {"g07UseBlockSkinIdx", 44},
                                             {"g07PlayCount", 77},
                                             {"g07ReviewFlag", 1},
                                             {"g07LastRankConVic", (2 << 10) | 7}}) {
    // INT_MIN stands for a missing key; with a default of 0, an unwritten soundFlag would pass for
    // a stored 0.
    EXPECT_EQ(Prefs::GetInt(k.key, INT_MIN), k.value) << k.key;
  }
  EXPECT_EQ(Prefs::GetString("playerName"), "Zoë 'O'");
  EXPECT_EQ(Prefs::GetString("g07SkinUsePoint"), "012345601234560126");
  EXPECT_EQ(Prefs::GetString("g07CoolTime0"), std::to_string(L::EncodeCoolTime(cool0)));
  EXPECT_FALSE(Prefs::HasKey("g07CoolTime1"));
  EXPECT_TRUE(Prefs::HasKey("g07CoolTime2"));

  // Cleared first, so that the digits checked below can only have come from the store.
  L::_g07SkinUsePoints.fill(0);
  L::LoadAll();
  EXPECT_TRUE(L::_tuppAgreeFlag);
  EXPECT_EQ(L::_playerName, "Zoë 'O'");
  EXPECT_FALSE(L::_soundFlag);
  EXPECT_FALSE(L::_vibrationFlag);
  EXPECT_EQ(L::_g07SelStgIdx, 4);
  EXPECT_TRUE(L::_g07LookTutoFlag);
  EXPECT_EQ(L::_g07Rank, 12);
  EXPECT_EQ(L::_g07Exp, 345);
  EXPECT_EQ(L::_g07Coin, 999999);
  EXPECT_EQ(L::_g07ScratchItem, 3);
  EXPECT_TRUE(L::IsGetG07SkinItem(5) && L::IsGetG07SkinItem(40));
  // Skins 8 and 37 are what 40 and 5 would turn into if their bits were looked up in the wrong
  // word: bit 8 of word 0 and bit 5 of word 1.
  EXPECT_FALSE(L::IsGetG07SkinItem(0) || L::IsGetG07SkinItem(8) || L::IsGetG07SkinItem(37));
  EXPECT_EQ(L::_g07UseBallSkinIdx, 26);
  EXPECT_EQ(L::_g07UseBlockSkinIdx, 44);
  EXPECT_EQ(L::_g07PlayCount, 77);
  EXPECT_TRUE(L::_g07ReviewFlag);
  EXPECT_EQ(L::_g07LastRank, 2);
  EXPECT_EQ(L::_g07ConVic, 7);
  EXPECT_EQ(L::_g07SkinUsePoints, (std::array<int, 18>{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 6}));
  EXPECT_EQ(L::_g07CoolTimes[0], cool0);
  EXPECT_EQ(L::_g07CoolTimes[0].Kind(), DateTimeKind::Local);
  // Stored to the 100 ns, so the reloaded time is the very same one.
  EXPECT_EQ(L::_g07CoolTimes[2], cool2);
  // Slot 1 was never saved, so it gets the default, which lies in the past.
  EXPECT_LT(L::_g07CoolTimes[1], DateTime::Now());
}

TEST_F(LocalUserDataTest, ACoolTimeDenotesTheSameInstantAfterTheTimeZoneChanges) {
  DateTime savedUtc;  // a local time names no zone, so the instant is taken where it was saved
  {
    // The zone holds for this block only, so the save is made in Tokyo and each load below under
    // another zone.
    ScopedTz tz("Asia/Tokyo");
    const DateTime saved = DateTime::Now().AddHours(1);
    savedUtc = saved.ToUniversalTime();
    LocalUserData::SaveG07CoolTime(0, saved);
    ASSERT_TRUE(LocalUserData::ExecSave());
  }
  for (const char* zone : {"America/New_York", "Australia/Lord_Howe", "UTC"}) {
    ScopedTz tz(zone);
    // Reopened after the zone is set, because the stored instant is turned into local time during
    // the load.
    Reopen();
    const DateTime loaded = LocalUserData::_g07CoolTimes[0];
    EXPECT_EQ(loaded.Kind(), DateTimeKind::Local);
    EXPECT_EQ(loaded.ToUniversalTime(), savedUtc) << zone;
    // The local clock reading differs from zone to zone, but the wait left is still an hour; 0.05
    // h allows three minutes for the test to run.
    EXPECT_NEAR((loaded - DateTime::Now()).TotalHours(), 1.0, 0.05) << zone;
  }
}

TEST_F(LocalUserDataTest, ACoolTimeIsStoredAsANegativeLocalMarkedTickCount) {
  ScopedTz tz("Asia/Tokyo");
  // 2024-01-01 09:00 in Tokyo is 2024-01-01 00:00 UTC, 638396640000000000 ticks; top bits 10.
  const DateTime nineAm(2024, 1, 1, 9, 0, 0, DateTimeKind::Local);
  // The low 62 bits hold the UTC ticks and the top two the kind. Adding INT64_MIN sets the top
  // bit, which gives -8584975396854775808 for this time.
  const int64_t stored = LocalUserData::EncodeCoolTime(nineAm);
  EXPECT_EQ(stored, 638396640000000000LL + INT64_MIN);
  DateTime back;
  ASSERT_TRUE(LocalUserData::DecodeCoolTime(stored, &back));
  EXPECT_EQ(back, nineAm);

  // What else a save may hold under a cool-time key: readable forms, and text that is no time
  // (the action is then free at once).
  struct Case {
    std::string text;
    bool readable;
  };
  // The same instant with top bits 01, the mark for UTC instead of local.
  const int64_t utcMarked = 638396640000000000LL | (int64_t{1} << 62);
  // The second text fills all 62 tick bits under the local mark and must still be readable, while
  // the last is one tick beyond the end of year 9999 and must not. The text with a leading space
  // is the valid number from above, so the space alone rules it out.
  for (const Case& c : std::vector<Case>{{std::to_string(utcMarked), true},
                                         {std::to_string(INT64_MIN + (int64_t{1} << 62) - 1), true},
                                         {"638396640000000000", true},
                                         {"-1", false},
                                         {"", false},
                                         {"12x", false},
                                         {" -8584975396854775808", false},
                                         {"99999999999999999999999", false},
                                         {std::to_string(INT64_MIN + 3'155'378'975'999'999'999LL + 1), false}}) {
    Stored("g07CoolTime1", c.text);
    const DateTime t = LocalUserData::_g07CoolTimes[1];
    if (c.readable) {
      EXPECT_LE(t.Year(), 2024) << c.text;
    } else {
      // Unreadable text ends up where a missing key does, a year ago.
      EXPECT_NEAR((t - DateTime::Now().AddYears(-1)).TotalHours(), 0.0, 0.1) << c.text;
    }
  }
  // Emptied so that nine o'clock can only come from the load: midnight marked as UTC has to read
  // as 09:00 in Tokyo.
  LocalUserData::_g07CoolTimes[1] = DateTime();
  Stored("g07CoolTime1", std::to_string(utcMarked));
  EXPECT_EQ(LocalUserData::_g07CoolTimes[1], nineAm);
}

TEST_F(LocalUserDataTest, Skin31SetsTheSignBitAndSurvivesAReload) {
  LocalUserData::SaveG07SkinItem(31);
  LocalUserData::SaveG07SkinItem(0);
  EXPECT_EQ(Prefs::GetInt("g07SkinItem0"), static_cast<int>(0x80000001u));
  EXPECT_LT(Prefs::GetInt("g07SkinItem0"), 0);
  LocalUserData::ExecSave();
  Reopen();
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(31));
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(0));
  EXPECT_FALSE(LocalUserData::IsGetG07SkinItem(30));
  // Skin 32 is bit 0 of word 1. With skin 0 owned, it would show as owned here if its bit were
  // looked up in word 0.
  for (int idx = 32; idx < 45; ++idx) EXPECT_FALSE(LocalUserData::IsGetG07SkinItem(idx)) << idx;
  EXPECT_FALSE(Prefs::HasKey("g07SkinItem1"));
}

TEST_F(LocalUserDataTest, Skin32WritesOnlyTheSecondWord) {
  LocalUserData::SaveG07SkinItem(32);
  EXPECT_FALSE(Prefs::HasKey("g07SkinItem0"));
  EXPECT_EQ(Prefs::GetInt("g07SkinItem1", -1), 1);
  LocalUserData::SaveG07SkinItem(44);
  // The second save adds its bit and keeps the first: 1 for skin 32 plus 4096 for skin 44 (bit 12)
  // makes 4097.
  EXPECT_EQ(Prefs::GetInt("g07SkinItem1", -1), 1 | (1 << 12));
  EXPECT_TRUE(LocalUserData::IsGetG07SkinItem(32));
  EXPECT_FALSE(LocalUserData::IsGetG07SkinItem(0));
}

TEST_F(LocalUserDataTest, SkinIndicesOutsideTheCollectionChangeNothing) {
  LocalUserData::_g07SkinItem0 = -1;  // every skin of word 0 owned
  LocalUserData::_g07SkinItem1 = -1;
  // With all bits set in memory, a lookup that reached either word would answer true, so false
  // means the index was refused by its range. 45 is the first index past the collection.
  for (int idx : {-1, -32, 45, 64, 1000, INT_MIN, INT_MAX}) {
    LocalUserData::SaveG07SkinItem(idx);
    EXPECT_FALSE(LocalUserData::IsGetG07SkinItem(idx)) << idx;
  }
  EXPECT_FALSE(Prefs::HasKey("g07SkinItem0") || Prefs::HasKey("g07SkinItem1"));
  // Cool-time slots run from 0 to 2. The slot number is the end of the key, so an unchecked -1
  // would leave a key of its own in the store.
  for (int idx : {-1, 3, INT_MAX}) LocalUserData::SaveG07CoolTime(idx, DateTime::Now());
  EXPECT_FALSE(Prefs::HasKey("g07CoolTime-1") || Prefs::HasKey("g07CoolTime3"));
}

TEST_F(LocalUserDataTest, LastPlaceAndStreakShareOnePackedInt) {
  struct Case {
    int stored, lastRank, conVic;
  };
  // The place sits above the low ten bits, which hold the streak: 1029 = 1 * 1024 + 5 is place 1
  // with a streak of 5. Each half is mended by itself, a streak down to 12 at most and an
  // impossible place to 0, so 9 with 2 keeps its 2. In -1 the low bits read 1023, hence 12.
  for (const Case& c : std::vector<Case>{{1029, 1, 5},
                                         {0, 0, 0},
                                         {(5 << 10) | 12, 5, 12},
                                         {(3 << 10) | 500, 3, 12},  // a streak above the table
                                         {(9 << 10) | 2, 0, 2},     // no such place
                                         {-1, 0, 12}}) {
    Stored("g07LastRankConVic", c.stored);
    EXPECT_EQ(LocalUserData::_g07LastRank, c.lastRank) << c.stored;
    EXPECT_EQ(LocalUserData::_g07ConVic, c.conVic) << c.stored;
  }
  LocalUserData::_g07LastRank = 1;
  LocalUserData::_g07ConVic = 5;
  LocalUserData::SaveG07LastRankConVic();
  EXPECT_EQ(Prefs::GetInt("g07LastRankConVic"), 1029);
  // A streak of 1024 would wrap to 0 in ten bits and make place 1 read as place 2.
  LocalUserData::_g07ConVic = 1024;
  // The streak is cut to 12 before packing, so the stored value is 1024 + 12 = 1036 and the place
  // stays 1.
  LocalUserData::SaveG07LastRankConVic();
  EXPECT_EQ(Prefs::GetInt("g07LastRankConVic"), (1 << 10) | 12);
}

TEST_F(LocalUserDataTest, FlagsAreTrueOnlyForAStoredOne) {
  struct Flag {
    const char* key;
    bool* field;
  };
  for (const Flag& f : std::vector<Flag>{{"tuppAgreeFlag", &LocalUserData::_tuppAgreeFlag},
                                         {"soundFlag", &LocalUserData::_soundFlag},
                                         {"vibrationFlag", &LocalUserData::_vibrationFlag},
                                         {"g07LookTutoFlag", &LocalUserData::_g07LookTutoFlag},
                                         {"g07ReviewFlag", &LocalUserData::_g07ReviewFlag}}) {
    // Sound and vibration are on by default, so for them 0, 2 and the negatives also show that a
    // stored number other than 1 means off and does not bring the default back.
    for (int stored : {1, 0, 2, -1, INT_MIN}) {
      Stored(f.key, stored);
      EXPECT_EQ(*f.field, stored == 1) << f.key << " = " << stored;
    }
  }
  // The loop left INT_MIN under this key and the field false, so the true below comes from the
  // default being applied anew.
  Stored("soundFlag", std::string("1"));   // a string under an int key is not a 1
  EXPECT_TRUE(LocalUserData::_soundFlag);  // ...so the default (on) holds
}

TEST_F(LocalUserDataTest, SkinPointStringsOfAnyLength) {
  struct Case {
    std::string stored;
    std::array<int, 18> points;
  };
  // Entries past the end of a short string keep what they held (here all 5).
  const std::vector<Case> cases{
      {"123", {1, 2, 3, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},
      {"01234560123456012399999", {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3}},
      {"9a-6", {6, 0, 0, 6, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5}},  // mended: 0..6 digits only
  };
  // Each character fills one slot and characters past the 18th are ignored. In "9a-6" the 9 is
  // lowered to 6 and the two non-digits count as 0.
  for (const Case& c : cases) {
    LocalUserData::_g07SkinUsePoints.fill(5);
    Stored("g07SkinUsePoint", c.stored);
    EXPECT_EQ(LocalUserData::_g07SkinUsePoints, c.points) << '"' << c.stored << '"';
  }
  LocalUserData::_g07SkinUsePoints.fill(0);
  LocalUserData::_g07SkinUsePoints[0] = 12;  // would break the one-digit-per-skin format
  LocalUserData::_g07SkinUsePoints[17] = -3;
  // Saving limits each entry to 0..6, so 12 is written as 6 and -3 as 0, and the string keeps its
  // 18 digits.
  LocalUserData::SaveG07SkinUsePoint();
  EXPECT_EQ(Prefs::GetString("g07SkinUsePoint"), "600000000000000000");
}

TEST_F(LocalUserDataTest, ValuesOutOfRangeAreMendedOnLoadAndOnSave) {
  struct Case {
    const char* key;
    int* field;
    void (*save)();
    int bad, mended;
  };
  using L = LocalUserData;
  // Amounts go to the nearest limit, as 1,000,000 coins become 999,999. A stage or skin index has
  // no sensible nearest value and goes back to its default: stage 5 becomes 0, not 4, and block 45
  // becomes 27.
  for (const Case& c : std::vector<Case>{
           {"g07SelStgIdx", &L::_g07SelStgIdx, &L::SaveG07SelStgIdx, 5, 0},
           {"g07SelStgIdx", &L::_g07SelStgIdx, &L::SaveG07SelStgIdx, -1, 0},
           {"g07Coin", &L::_g07Coin, &L::SaveG07Coin, -40, 0},
           {"g07Coin", &L::_g07Coin, &L::SaveG07Coin, 1'000'000, 999'999},
           {"g07ScratchItem", &L::_g07ScratchItem, &L::SaveG07ScratchItem, 4, 3},
           {"g07ScratchItem", &L::_g07ScratchItem, &L::SaveG07ScratchItem, -1, 0},
           {"g07UseBallSkinIdx", &L::_g07UseBallSkinIdx, &L::SaveG07UseBallSkinIdx, 27, 0},
           {"g07UseBlockSkinIdx", &L::_g07UseBlockSkinIdx, &L::SaveG07UseBlockSkinIdx, 26, 27},
           {"g07UseBlockSkinIdx", &L::_g07UseBlockSkinIdx, &L::SaveG07UseBlockSkinIdx, 45, 27},
           {"g07Rank", &L::_g07Rank, &L::SaveG07Rank, 0, 1},
           {"g07Exp", &L::_g07Exp, &L::SaveG07Exp, INT_MIN, 0},
       }) {
    Stored(c.key, c.bad);
    EXPECT_EQ(*c.field, c.mended) << c.key << " loaded as " << c.bad;
    *c.field = c.bad;
    // The load has already mended the field, so the bad value is put back before saving. The save
    // must correct the field as well as the store, or the running game would go on with a value
    // the file does not hold.
    c.save();
    EXPECT_EQ(*c.field, c.mended) << c.key << " saved as " << c.bad;
    EXPECT_EQ(Prefs::GetInt(c.key), c.mended) << c.key << " saved as " << c.bad;
  }
}

// A saved name is what the name field could have typed: printable UTF-8 within 12 bytes (a
// letter 1, a kanji 2, an emoji 4), never empty. Anything else an older install, a hand edit or a
// damaged file left is mended on load, and the same on save.
TEST_F(LocalUserDataTest, ASavedNameIsCutToTheFieldsLimitAndCleanedOnLoad) {
  struct Case {
    const char* what;
    std::string stored, loaded;
  };
  // The limit is not the UTF-8 length: a kanji takes three bytes there but counts 2, so six fill
  // the 12. "Ace" and two emoji make 3 + 4 + 4 = 11, and a third would reach 15, so it is dropped
  // whole. In the malformed case \xC3 opens a two-byte character that "(" cannot finish; the stray
  // byte goes and "(" stays.
  const Case cases[] = {
      {"fits", "Zoë 'O'", "Zoë 'O'"},
      {"twelve letters exactly", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"too long: cut at 12 bytes", "Speedy Ballerina 2000", "Speedy Balle"},
      {"six kanji fit, the seventh is cut", "漢字漢字漢字漢", "漢字漢字漢字"},
      {"an emoji is kept whole or not at all", "Ace🏀🏀🏀", "Ace🏀🏀"},
      {"right-to-left text is kept as it is", "שלום", "שלום"},
      {"control characters and newlines go", "Bad\nName\t\x01", "BadName"},
      {"malformed UTF-8 goes", "Ok\xFF\xC3(", "Ok("},
      {"nothing printable left: the default", "\n\r\x7F", "Player1"},
      {"empty: the default", "", "Player1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stored(LocalUserData::PPK_PLAYER_NAME, c.stored);
    EXPECT_EQ(LocalUserData::_playerName, c.loaded);
    // The raw text goes back into the field, since the load above has left a mended one there and
    // the save would otherwise have nothing to correct.
    LocalUserData::_playerName = c.stored;
    LocalUserData::SavePlayerName();
    EXPECT_EQ(LocalUserData::_playerName, c.loaded);
    EXPECT_EQ(Prefs::GetString(LocalUserData::PPK_PLAYER_NAME), c.loaded);
  }
}

}  // namespace
