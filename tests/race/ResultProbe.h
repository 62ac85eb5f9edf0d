#pragma once
// Ends a race with the places a result test needs, sets a scratch card's prizes, and reads the
// sub-step, so that the result's tests start where they look.
#include <array>

#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

class Game07ResultProbe {
 public:
  // places[0] is the player's place; places[1..4] go to the other balls in index order. The race
  // then goes on from the clear (or the miss) direction with this experience and these coins.
  static void Finish(Game07Manager& m, const std::array<int, 5>& places, bool clear, int exp, int coin) {
    for (int i = 0, k = 1; i < Game07Manager::BALL_MAX; ++i) {
      Game07StageBall* b = m.ball(i);
      b->EndPlay();
      b->SetRankNow(i == m.playerBallIdx() ? places[0] : places[static_cast<size_t>(k++)]);
    }
    if (m.touchSensor()) m.touchSensor()->MoveEnd();
    m._playGetExp = exp;
    m._playGetCoin = coin;
    m._move = clear ? 22 : 23;
    m._step = 0;
  }
  // Every prize of the current card (v > 0 coins, v < 0 raw experience, 0 the top-prize skin).
  static void SetCard(Game07Manager& m, int v) { m._scrtSelectTbl.fill(v); }
  static void SetPrize(Game07Manager& m, int i, int v) { m._scrtSelectTbl[static_cast<size_t>(i)] = v; }
  static int Step(const Game07Manager& m) { return m._step; }
};

}  // namespace Game07SceneGroup
