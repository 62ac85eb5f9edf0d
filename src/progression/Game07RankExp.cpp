/*
 * Keeps rank and leftover experience consistent: Init and AddExp both finish in CalcRankUp, which
 * spends experience against a table built once at start-up.
 */
#include "progression/Game07RankExp.h"

#include <algorithm>
#include <climits>

namespace Game07SceneGroup {

namespace {
std::array<int, Game07RankExp::RANK_UP_TBL_MAX> MakeRankUpTbl() {
  std::array<int, Game07RankExp::RANK_UP_TBL_MAX> t{};
  for (int n = 0; n < Game07RankExp::RANK_UP_TBL_MAX; ++n) t[static_cast<size_t>(n)] = 25 * (n + 1) * (n + 2) - 50;
  return t;
}
}  // namespace

const std::array<int, Game07RankExp::RANK_UP_TBL_MAX> Game07RankExp::_rankUpTbl = MakeRankUpTbl();

int Game07RankExp::GetExpMax(int rank) {
  // Entry 0 is 25 * 1 * 2 - 50 = 0, and a requirement of 0 would keep CalcRankUp looping, so rank
  // 1 is the floor.
  const int r = std::clamp(rank, 1, RANK_UP_TBL_MAX - 1);
  return 10 * _rankUpTbl[static_cast<size_t>(r)];
}

void Game07RankExp::Init(int rank, int exp) {
  _rank = std::max(rank, 1);
  _exp = std::max(exp, 0);
  CalcRankUp();
}

bool Game07RankExp::CalcRankUp() {
  int need = GetExpMax(_rank);
  bool risen = false;
  while (_exp >= need && _rank < INT_MAX) {
    ++_rank;
    _exp -= need;
    need = GetExpMax(_rank);
    risen = true;
  }
  return risen;
}

bool Game07RankExp::AddExp(int add) {
  // Summed in 64 bits, so a huge gain saturates instead of overflowing.
  _exp = static_cast<int>(std::clamp(static_cast<long long>(_exp) + add, 0LL, static_cast<long long>(INT_MAX)));
  return CalcRankUp();
}

int Game07RankExp::CalcOpenStageIdxMax(int rank, int current) {
  // Searching from the top, rank 7 fails 20 and 10, then meets 5 and gives 2.
  for (int k = STAGE_MAX - 1; k >= 0; --k)
    if (rank >= _openStageRanks[static_cast<size_t>(k)]) return k;
  return current;
}

}  // namespace Game07SceneGroup
