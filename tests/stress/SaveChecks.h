#pragma once
// What every loaded save must hold, whatever was in the file: the ranges the rest of the game
// relies on. Shared by the damaged-save corpus and the save-value fuzzer.
#include <string>

#include "progression/LocalUserData.h"

namespace stress {

// "" when every field of LocalUserData lies in its range, else the first that does not.
inline std::string SaveFieldsProblem() {
  using L = LocalUserDataGroup::LocalUserData;
  auto outside = [](const char* what, int v, int lo, int hi) {
    return v < lo || v > hi ? std::string(what) + " " + std::to_string(v) : std::string();
  };
  std::string p;
  if (p.empty()) p = outside("tower", L::_g07SelStgIdx, 0, L::G07_STAGE_MAX - 1);
  if (p.empty()) p = outside("rank", L::_g07Rank, 1, INT32_MAX);
  if (p.empty()) p = outside("experience", L::_g07Exp, 0, INT32_MAX);
  if (p.empty()) p = outside("coins", L::_g07Coin, 0, L::G07_COIN_MAX);
  if (p.empty()) p = outside("scratch items", L::_g07ScratchItem, 0, L::G07_SCRATCH_ITEM_MAX);
  if (p.empty()) p = outside("ball skin", L::_g07UseBallSkinIdx, L::G07_BALL_SKIN_FIRST, L::G07_BALL_SKIN_LAST);
  if (p.empty()) p = outside("block skin", L::_g07UseBlockSkinIdx, L::G07_BLOCK_SKIN_FIRST, L::G07_BLOCK_SKIN_LAST);
  if (p.empty()) p = outside("last place", L::_g07LastRank, 0, L::G07_LAST_RANK_MAX);
  if (p.empty()) p = outside("win streak", L::_g07ConVic, 0, L::G07_CON_VIC_MAX);
  for (int point : L::_g07SkinUsePoints)
    if (p.empty()) p = outside("skin points", point, 0, L::G07_SKIN_USE_POINT_VALUE_MAX);
  return p;
}

}  // namespace stress
