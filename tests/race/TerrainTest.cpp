// The seeded generator and the tower terrain: draws, cell reads, searches, the segment test, and
// whole towers against dumps checked by hand.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "race/Game07Terrain.h"
#include "race/LocalRandom.h"
#include "support/RunBallspire.h"

using namespace Game07SceneGroup;

namespace {

constexpr int EMPTY = 0, ITEM = 1, COIN = 2, JUMP = 3, BLOCK = 4, SHORTCUT = 5, GOAL = 6, GROUND = 7, AFTER_EMPTY = 8;

// A 16 x 10 terrain with every cell empty, to draw test shapes into.
Game07Terrain BlankTerrain(int h = 10) {
  Game07Scene::_stageIdx = 0;
  Game07Terrain t;
  t.Init(16, h);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < h; ++y) t.SetCell(x, y, EMPTY);
  return t;
}

struct Tower {
  Game07Terrain terrain;
  int px = 0, py = 0, cx = 0, cy = 0;
};

// What a race set-up does: seed, generate, find the start cells, place the items.
Tower MakeTower(int stage, uint32_t seed, bool putItems = true) {
  Tower t;
  Game07Scene::_stageIdx = stage;
  LocalRandom::SetSeed(seed);
  const int h = Game07Manager::GetFloorMax(stage);
  t.terrain.Init(16, h);
  Game07Manager::SearchBallStartCells(t.terrain, h, t.px, t.py, t.cx, t.cy);
  if (putItems) t.terrain.PutItem(t.px, t.py);
  return t;
}

int Count(const Game07Terrain& t, int bt) {
  int n = 0;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < t.cellSizeY(); ++y) n += t.GetCell(x, y) == bt;
  return n;
}

}  // namespace

TEST(LocalRandomTest, SequenceFromSeedOne) {
  LocalRandom::SetSeed(1);
  EXPECT_EQ(LocalRandom::GetUInt(), 1103515245u + 12345u);
  EXPECT_EQ(LocalRandom::seed(), 1103515245u + 12345u);
  LocalRandom::SetSeed(1);
  EXPECT_EQ(LocalRandom::Range(10), 4);
  // The state wraps modulo 2^32 and only 31 bits are returned.
  LocalRandom::SetSeed(0xFFFFFFFFu);
  EXPECT_EQ(LocalRandom::GetUInt(), (0xFFFFFFFFu * 1103515245u + 12345u) & 0x7FFFFFFFu);
}

TEST(LocalRandomTest, RangeZeroDrawsNothingAndRangeOneDraws) {
  LocalRandom::SetSeed(77);
  EXPECT_EQ(LocalRandom::Range(0), 0);
  EXPECT_EQ(LocalRandom::seed(), 77u);
  EXPECT_EQ(LocalRandom::Range(1), 0);
  EXPECT_NE(LocalRandom::seed(), 77u);
}

TEST(LocalRandomTest, NegativeRangeMirrorsPositive) {
  for (uint32_t seed : {1u, 99u, 123456789u}) {
    LocalRandom::SetSeed(seed);
    int pos = LocalRandom::Range(7);
    LocalRandom::SetSeed(seed);
    EXPECT_EQ(LocalRandom::Range(-7), -pos);
  }
  LocalRandom::SetSeed(5);
  int v = LocalRandom::Range(INT32_MIN);  // |INT32_MIN| does not fit an int; must not overflow
  EXPECT_LE(v, 0);
}

TEST(TerrainTest, CellReadsWrapColumnsAndAnswerOutsideRows) {
  Game07Terrain t = BlankTerrain();
  t.SetCell(15, 3, BLOCK);
  t.SetCell(0, 4, COIN);
  struct Case {
    int x, y, expect;
  };
  const Case cases[] = {
      {-1, 3, BLOCK}, {15, 3, BLOCK}, {-17, 3, BLOCK}, {31, 3, BLOCK},    {16, 4, COIN},  {-16, 4, COIN},
      {32, 4, COIN},  {0, 4, COIN},   {5, -1, GROUND}, {5, -100, GROUND}, {5, 10, EMPTY}, {15, 10, EMPTY},
  };
  for (const Case& c : cases) EXPECT_EQ(t.GetCell(c.x, c.y), c.expect) << c.x << "," << c.y;
  t.SetCell(2, 10, BLOCK);
  t.SetCell(2, -1, BLOCK);
  EXPECT_EQ(t.GetCell(2, 10), EMPTY);
  EXPECT_EQ(t.GetCell(2, -1), GROUND);
  t.SetCellCheckGoal(3, 9, BLOCK);  // the top row is never overwritten this way
  EXPECT_EQ(t.GetCell(3, 9), EMPTY);
  t.SetCellCheckGoal(3, 8, BLOCK);
  EXPECT_EQ(t.GetCell(3, 8), BLOCK);
}

TEST(TerrainTest, StandingCellsAndSearches) {
  Game07Terrain t = BlankTerrain();
  t.SetCell(4, 2, BLOCK);
  t.SetCell(4, 3, COIN);  // a pick-up counts as open air for standing
  t.SetCell(7, 5, SHORTCUT);
  EXPECT_TRUE(t.IsCellStand(0, 0));         // on the ground
  EXPECT_EQ(t.SearchStandCellY(0, 0), -1);  // but row 0 is never returned
  EXPECT_EQ(t.SearchStandCellY(0, 9), -1);
  EXPECT_TRUE(t.IsCellStand(4, 3));
  EXPECT_EQ(t.SearchStandCellY(4, 9), 3);
  EXPECT_EQ(t.SearchStandCellY(20, 9), 3);  // column wraps
  EXPECT_EQ(t.SearchStandCellY(4, 2), -1);
  EXPECT_TRUE(t.IsCellItem(4, 3));
  EXPECT_TRUE(t.IsCellEmpty(4, 3));
  EXPECT_FALSE(t.IsCellEmpty(4, 2));
  // Nearest below: column 7 (row 6) is 1 away from row 7, column 4 (row 3) is 4 away.
  EXPECT_EQ(t.SearchStandCellX(7), 7);
  EXPECT_EQ(t.SearchStandCellX(4), 4);
  t.SetCell(2, 2, BLOCK);  // tie at distance 1 from row 4: the lower column wins
  EXPECT_EQ(t.SearchStandCellX(4), 2);
  // Item searches want exactly Empty, from the top down, and look at nothing below.
  EXPECT_EQ(t.SearchItemEmptyStandCellY(4, 3, 3), -1);
  EXPECT_EQ(t.SearchItemEmptyStandCellY(4, 3, 5), 5);
  EXPECT_EQ(t.SearchItemEmptyStandCellY(4, 3, 12), 12);  // above the top is air
  EXPECT_EQ(t.GetGoalVtrlX(), 0);                        // nothing on the top row
  t.SetCell(9, 9, GOAL);
  t.SetCell(12, 9, GOAL);
  EXPECT_EQ(t.GetGoalVtrlX(), 9);
}

TEST(TerrainTest, CrossingTestsRefuseNearParallelSegments) {
  EXPECT_EQ(std::bit_cast<uint32_t>(1.0000001e-6f), 0x358637BEu);
  float w = 0;
  EXPECT_TRUE(Game07Terrain::CalcVertCross(0.5f, 1.0f, 1.5f, 2.0f, 1.0f, w));
  EXPECT_FLOAT_EQ(w, 1.5f);
  EXPECT_FALSE(Game07Terrain::CalcVertCross(0.5f, 1.0f, 0.9f, 2.0f, 1.0f, w));
  EXPECT_FLOAT_EQ(w, 1.0f);  // wcy = py on failure
  // dx = 0.0005: dx^2 = 2.5e-7 is below epsilon, so even a real crossing is refused.
  EXPECT_FALSE(Game07Terrain::CalcVertCross(0.99975f, 1.0f, 1.00025f, 2.0f, 1.0f, w));
  EXPECT_TRUE(Game07Terrain::CalcVertCross(0.999f, 1.0f, 1.001f, 2.0f, 1.0f, w));
  // Touching the line from one side counts (neither end strictly beyond it).
  EXPECT_TRUE(Game07Terrain::CalcHoriCross(2.0f, 3.0f, 2.5f, 2.0f, w, 3.0f));
  EXPECT_FLOAT_EQ(w, 2.0f);
  EXPECT_FALSE(Game07Terrain::CalcHoriCross(2.0f, 3.5f, 2.5f, 3.1f, w, 3.0f));
  EXPECT_FLOAT_EQ(w, 2.0f);
}

TEST(TerrainTest, CheckVecCases) {
  Game07Terrain t = BlankTerrain();
  t.SetCell(3, 4, BLOCK);
  t.SetCell(15, 2, BLOCK);
  t.SetCell(10, 6, GOAL);
  t.SetCell(7, 5, BLOCK);
  struct Case {
    const char* what;
    float px, py, vx, vy;
    int result;
    float cx, cy, nx, ny;
  };
  const Case cases[] = {
      {"inside a solid cell", 3.5f, 4.5f, 0.3f, 0.3f, 2, 3.5f, 4.5f, 0, 0},
      {"stays in its cell", 1.2f, 1.2f, 0.3f, 0.3f, 0, 1.5f, 1.5f, 0, 0},
      {"drop onto a block top", 3.5f, 5.3f, 0.0f, -0.6f, 1, 3.5f, 5.0f, 0, 1},
      {"drop onto the ground", 1.5f, 0.3f, 0.0f, -0.5f, 1, 1.5f, 0.0f, 0, 1},
      {"rise into a block bottom", 3.5f, 3.5f, 0.0f, 0.8f, 1, 3.5f, 4.0f, 0, -1},
      {"rightward into a left face", 2.5f, 4.5f, 0.8f, 0.0f, 1, 3.0f, 4.5f, -1, 0},
      {"leftward into a right face", 4.6f, 4.5f, -0.8f, 0.0f, 1, 4.0f, 4.5f, 1, 0},
      {"leftward across the seam", 0.2f, 2.5f, -0.5f, 0.0f, 1, 0.0f, 2.5f, 1, 0},
      {"misses beside the block", 2.5f, 5.5f, 0.8f, 0.0f, 0, 3.3f, 5.5f, 0, 0},
      // Diagonal, up-right: the side face is taken only on the cell's own row.
      {"diagonal up-right hits the left face", 2.5f, 3.8f, 0.8f, 0.4f, 1, 3.0f, 4.05f, -1, 0},
      {"diagonal up-right hits the bottom face", 3.2f, 3.5f, 0.3f, 0.8f, 1, 3.3875f, 4.0f, 0, -1},
      // Down-left at (3, 4) from the upper right: the right face only below row 5's line.
      {"diagonal down-left hits the right face", 4.3f, 5.1f, -0.6f, -0.4f, 1, 4.0f, 4.9f, 1, 0},
      {"diagonal down-left lands on the top", 4.3f, 5.4f, -0.6f, -0.6f, 1, 3.9f, 5.0f, 0, 1},
      {"diagonal down-right into a goal block's side", 9.8f, 7.2f, 0.4f, -0.8f, 1, 10.0f, 6.8f, -1, 0},
      {"diagonal clipping a corner enters by the side", 6.5f, 6.3f, 0.8f, -0.5f, 1, 7.0f, 5.9875f, -1, 0},
  };
  for (const Case& c : cases) {
    float cx, cy, nx, ny;
    int r = t.CheckVec(c.px, c.py, c.vx, c.vy, cx, cy, nx, ny);
    EXPECT_EQ(r, c.result) << c.what;
    EXPECT_NEAR(cx, c.cx, 1e-5f) << c.what;
    EXPECT_NEAR(cy, c.cy, 1e-5f) << c.what;
    EXPECT_EQ(nx, c.nx) << c.what;
    EXPECT_EQ(ny, c.ny) << c.what;
  }
}

TEST(TowerTest, ItemsAndFeaturesPerTower) {
  for (int stage = 0; stage < 5; ++stage) {
    for (uint32_t seed : {0u, 1u, 2u, 17u, 555u, 20261223u, 3000000000u, 4294967295u}) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " seed " + std::to_string(seed));
      Tower raw = MakeTower(stage, seed, false);
      const Game07Terrain& g = raw.terrain;
      const int h = g.cellSizeY();
      for (int x = 0; x < 16; ++x) {
        EXPECT_NE(g.GetCell(x, h - 1), AFTER_EMPTY);  // no landing on the top row
        int top = g.GetCell(x, h - 1);
        EXPECT_TRUE(top == EMPTY || top == GOAL) << "top row solid cells are all Goal";
      }
      if (stage == 0) {
        EXPECT_EQ(Count(g, AFTER_EMPTY), 0);
        EXPECT_EQ(Count(g, SHORTCUT), 0);
      }
      Tower t = MakeTower(stage, seed);
      EXPECT_EQ(Count(t.terrain, AFTER_EMPTY), 0);
      EXPECT_EQ(Count(t.terrain, ITEM), 1);
      EXPECT_EQ(Count(t.terrain, JUMP), stage == 0 ? 0 : 2);
      EXPECT_GT(Count(t.terrain, COIN), 0);
      EXPECT_TRUE(t.terrain.IsCellStand(t.px, t.py));
      EXPECT_TRUE(t.terrain.IsCellStand(t.cx, t.cy));
      for (int x = 0; x < 16; ++x)
        for (int y = 0; y < h; ++y) {
          if (t.terrain.GetCell(x, y) != COIN) continue;
          EXPECT_GE(y, t.py) << "coin below the start row at " << x << "," << y;
          if (y == t.py) {
            EXPECT_NE(x, t.px) << "coin on the player's start cell";
            EXPECT_NE((x + 1) % 16, t.px) << "coin on the cell left of the start";
          }
        }
    }
  }
}

TEST(TowerTest, SameSeedSameTowerOtherSeedOtherTower) {
  Tower a = MakeTower(3, 424242), b = MakeTower(3, 424242), c = MakeTower(3, 424243);
  bool same = true, differs = false;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 125; ++y) {
      same &= a.terrain.GetCell(x, y) == b.terrain.GetCell(x, y);
      differs |= a.terrain.GetCell(x, y) != c.terrain.GetCell(x, y);
    }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
  EXPECT_EQ(a.px, b.px);
  EXPECT_EQ(a.cy, b.cy);
  EXPECT_EQ(LocalRandom::seed(), [] {
    MakeTower(3, 424243);
    return LocalRandom::seed();
  }());
}

namespace {

std::string RunBinary(const std::string& args, int* status) { return RunBallspire(args, status, true); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The dumps under data/ were checked cell for cell against a separate model of the generator
// written from the rules, and their first strips and landings by hand. In stage 1 seed 12 the
// last shortcut leaves the top of the tower and its joint still puts the block at (13, 73).
TEST(TowerCommandTest, MatchesCheckedDumps) {
  const std::pair<int, uint32_t> towers[] = {{0, 1},    {0, 20261223}, {1, 7},      {1, 12},
                                             {2, 4242}, {3, 99},       {4, 123456}, {4, 4294967295u}};
  for (auto [stage, seed] : towers) {
    const std::string name = "tower_stage" + std::to_string(stage) + "_seed" + std::to_string(seed) + ".txt";
    std::string expect = ReadFile(std::string(BALLSPIRE_TEST_DIR) + "/race/data/" + name);
    ASSERT_FALSE(expect.empty()) << name;
    int status = -1;
    std::string got = RunBinary("tower --stage " + std::to_string(stage) + " --seed " + std::to_string(seed), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, expect) << name;
  }
}

TEST(TowerCommandTest, BadArgumentsExitTwoWithOneLine) {
  const char* bad[] = {"tower",
                       "tower --stage 1",
                       "tower --seed 1",
                       "tower --stage 5 --seed 1",
                       "tower --stage -1 --seed 1",
                       "tower --stage one --seed 1",
                       "tower --stage 1 --seed -1",
                       "tower --stage 1 --seed 4294967296",
                       "tower --stage 1 --seed 12x",
                       "tower --stage 1 --seed"};
  for (const char* args : bad) {
    int status = -1;
    std::string out = RunBinary(args, &status);
    EXPECT_EQ(status, 2) << args;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << args << ": " << out;
  }
}

// The hole row is found in the column numbered by the start row minus one (not the start
// column): landings above it open, the others close.
TEST(TerrainTest, HoleRowLooksAtColumnStartRowMinusOne) {
  struct Case {
    const char* what;
    bool standInColumn7;
    bool expectHoleAbove;  // (11, 21) opens
  };
  const Case cases[] = {{"stand cell in column 7 at row 20", true, true},
                        {"no stand cell there: top row", false, false}};
  for (const Case& c : cases) {
    Game07Terrain t = BlankTerrain(50);
    const int startX = 3, startY = 8;  // column tested: 8 - 1 = 7; rows from 8 + 8 = 16
    t.SetCell(startX, 16, BLOCK);      // a stand cell in the start column at row 17 is ignored
    if (c.standInColumn7) t.SetCell(7, 19, BLOCK);
    t.SetCell(10, 20, AFTER_EMPTY);
    t.SetCell(11, 21, AFTER_EMPTY);
    t.SetCell(12, 5, AFTER_EMPTY);
    LocalRandom::SetSeed(3);
    t.PutItem(startX, startY);
    EXPECT_EQ(t.GetCell(10, 20), BLOCK) << c.what;  // at the hole row: closed
    EXPECT_EQ(t.GetCell(12, 5), BLOCK) << c.what;
    if (c.expectHoleAbove) {
      EXPECT_LT(t.GetCell(11, 21), BLOCK) << c.what;  // open (a pick-up may land in it)
    } else {
      EXPECT_EQ(t.GetCell(11, 21), BLOCK) << c.what;
    }
    EXPECT_EQ(Count(t, AFTER_EMPTY), 0);
  }
}
