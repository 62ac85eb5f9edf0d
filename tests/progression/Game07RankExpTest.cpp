// The rank counter: its table, rank-ups (several in one gain) and the towers the ranks open.
#include <gtest/gtest.h>

#include <climits>

#include "progression/Game07RankExp.h"

using Game07SceneGroup::Game07RankExp;

// A rank needs ten times its table entry: entry 2 is 250, so rank 2 needs 2500. The pinned entries
// fit 25 * n * (n + 3), for example 25 * 98 * 101 = 247450, and ranks above 98 keep using that
// one.
TEST(RankExp, TableAndRequirementsArePinned) {
  const auto& t = Game07RankExp::_rankUpTbl;
  EXPECT_EQ((std::array<int, 7>{t[0], t[1], t[2], t[3], t[4], t[5], t[6]}),
            (std::array<int, 7>{0, 100, 250, 450, 700, 1000, 1350}));
  EXPECT_EQ(t[97], 242500);
  EXPECT_EQ(t[98], 247450);

  struct {
    int rank;
    int need;   // to reach rank + 1
    int total;  // from rank 1 with no experience, to reach rank + 1
  } rows[] = {{1, 1000, 1000},      {2, 2500, 3500},  {3, 4500, 8000},  {4, 7000, 15000},    {9, 27000, 105000},
              {19, 104500, 760000}, {98, 2474500, 0}, {99, 2474500, 0}, {100000, 2474500, 0}};
  for (auto& r : rows) {
    EXPECT_EQ(Game07RankExp::GetExpMax(r.rank), r.need) << "rank " << r.rank;
    // A total of 0 marks rows that check the requirement only.
    if (r.total == 0) continue;
    Game07RankExp e;
    // One below the total must stop at this rank, and the exact total must pass it with nothing
    // left. For rank 3 the total is 1000 + 2500 + 4500 = 8000.
    e.Init(1, r.total - 1);
    EXPECT_EQ(e.rank(), r.rank);
    e.Init(1, r.total);
    EXPECT_EQ(e.rank(), r.rank + 1);
    EXPECT_EQ(e.exp(), 0);
  }
}

TEST(RankExp, AddingExperienceRaisesTheRankAsOftenAsItReachesTheRequirement) {
  struct {
    const char* name;
    int rank, exp, add;
    int rankAfter, expAfter;
    bool risen;
    int openTower;  // the highest open tower afterwards
  } rows[] = {
      {"one short of rank 2", 1, 998, 1, 1, 999, false, 0},
      {"exactly rank 2; tower 1 still needs rank 3", 1, 999, 1, 2, 0, true, 0},
      {"two rank-ups at once", 1, 0, 3500, 3, 0, true, 1},
      {"the rest carries over", 2, 2499, 2, 3, 1, true, 1},
      {"rank 4 to 5 opens tower 2", 4, 6000, 1000, 5, 0, true, 2},
      {"a huge gain passes many ranks", 1, 0, 760000 + 42, 20, 42, true, 4},
      {"beyond rank 98 every rank needs the same", 98, 0, 2 * 2474500 + 5, 100, 5, true, 4},
      {"experience saturates instead of wrapping", 150, 2474499, INT_MAX, 150 + 867, 2092147, true, 4},
  };
  // In the saturating row the sum stops at 2147483647, which is 867 times 2474500 with 2092147
  // left over, so rank 150 becomes 1017.
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    Game07RankExp e;
    e.Init(r.rank, r.exp);
    ASSERT_EQ(e.rank(), r.rank);
    EXPECT_EQ(e.AddExp(r.add), r.risen);
    EXPECT_EQ(e.rank(), r.rankAfter);
    EXPECT_EQ(e.exp(), r.expAfter);
    // Whatever the gain, the remainder may not hold another full rank-up.
    EXPECT_LT(e.exp(), e.GetExpMax());
    EXPECT_EQ(Game07RankExp::CalcOpenStageIdxMax(e.rank(), 0), r.openTower);
  }
}

TEST(RankExp, SavedValuesAreResolvedOnLoad) {
  Game07RankExp fresh;
  EXPECT_EQ(fresh.rank(), 1);
  EXPECT_EQ(fresh.exp(), 0);
  Game07RankExp e;
  e.Init(1, 5000);
  // 5000 pays 1000 for rank 2 and 2500 for rank 3; the 1500 left is short of the 4500 for rank 4.
  EXPECT_EQ(e.rank(), 3);
  EXPECT_EQ(e.exp(), 1500);
  // A damaged save: rank 0 or below is rank 1, negative experience none.
  e.Init(-4, -10);
  EXPECT_EQ(e.rank(), 1);
  EXPECT_EQ(e.exp(), 0);
  EXPECT_FALSE(e.CalcRankUp());
}

TEST(RankExp, TowersOpenInOrderAtTheirRanks) {
  EXPECT_EQ(Game07RankExp::_openStageRanks, (std::array<int, 5>{1, 3, 5, 10, 20}));
  // The result is the last index whose rank has been reached: 9 is past 5 but short of 10, so 2.
  // Ranks below 1 reach none and give back the current index.
  struct {
    int rank, current, open;
  } rows[] = {{1, 0, 0},  {2, 0, 0},  {3, 0, 1},  {4, 0, 1},   {5, 0, 2}, {9, 0, 2},
              {10, 0, 3}, {19, 0, 3}, {20, 0, 4}, {500, 0, 4}, {0, 2, 2}, {-1, 3, 3}};
  for (auto& r : rows)
    EXPECT_EQ(Game07RankExp::CalcOpenStageIdxMax(r.rank, r.current), r.open)
        << "rank " << r.rank << " (was " << r.current << ")";
}
