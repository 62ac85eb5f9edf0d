#pragma once
// The player's rank and the experience gained inside it. Experience is raw points (shown divided
// by 10 as a reward); reaching the rank's requirement raises the rank, several times at once for
// a large gain, and the rest carries over. There is no highest rank: from rank 98 on every rank
// needs 2,474,500.
//
// Ranks also open the towers: tower k needs rank _openStageRanks[k]. The game scene keeps the
// highest open tower and asks CalcOpenStageIdxMax for it whenever the rank rises.
#include <array>

namespace Game07SceneGroup {

class Game07RankExp {
 public:
  static constexpr int RANK_UP_TBL_MAX = 99;
  static constexpr int STAGE_MAX = 5;
  // Minimum rank of each tower.
  static constexpr std::array<int, STAGE_MAX> _openStageRanks{1, 3, 5, 10, 20};

  int rank() const { return _rank; }
  int exp() const { return _exp; }

  // Experience needed to leave `rank` (ranks above 98 need what 98 does; below 1, what 1 does).
  static int GetExpMax(int rank);
  int GetExpMax() const { return GetExpMax(_rank); }

  // Takes a saved pair and resolves any rank-ups it holds (a saved 1 / 5,000 is rank 3 / 1,500).
  // A rank below 1 reads as 1 and negative experience as 0.
  void Init(int rank, int exp);
  // Raises the rank while the experience reaches the requirement; true if it rose at all.
  bool CalcRankUp();
  // Adds experience (the total stays within 0..INT_MAX), then CalcRankUp(); true if the rank rose.
  bool AddExp(int add);

  // The highest tower `rank` opens: for k from 4 down to 0 the first k with rank >= _openStageRanks[k];
  // `current` when none does. Towers open strictly in index order.
  static int CalcOpenStageIdxMax(int rank, int current);

  // Entry n: one tenth of the experience needed to leave rank n, 25 (n + 1) (n + 2) - 50.
  static const std::array<int, RANK_UP_TBL_MAX> _rankUpTbl;

 private:
  int _rank = 1;
  int _exp = 0;
};

}  // namespace Game07SceneGroup
