#include "race/Game07Manager.h"

#include <cmath>

namespace Game07SceneGroup {

const int Game07Manager::_stageFloorMaxs[STAGE_MAX] = {FLOOR0, FLOOR1, FLOOR2, FLOOR3, FLOOR4};
const int Game07Manager::_clearBonusExps[STAGE_MAX] = {500, 750, 1000, 1250, 1500};
const int Game07Manager::_clearBonusCoins[STAGE_MAX] = {10, 20, 30, 40, 50};
const std::array<std::vector<Game07Manager::NPCData>, 5> Game07Manager::_npcData = {{
    {{"Blue ink", 1, 0}, {"Angry man", 2, 0}},
    {{"J.B.", 11, 1}, {"Ronald", 10, 1}},
    {{"Sky wings", 3, 2}, {"Lui's 8", 8, 2}},
    {{"Aesop", 4, 3}, {"Mr. Dunk", 15, 3}},
    {{"Royal star", 26, 4}, {"Trick Dice", 14, 4}, {"Eternal shine", 20, 4}, {"Spiky head", 21, 4}},
}};
// Skill group of each opponent by the player's winning streak (0-11).
const int Game07Manager::_npcEntryTbl[12][4] = {
    {0, 0, 1, 1}, {0, 1, 1, 2}, {0, 1, 2, 2}, {1, 1, 2, 2}, {1, 2, 2, 3}, {1, 2, 3, 3},
    {2, 2, 3, 3}, {2, 3, 3, 4}, {2, 3, 4, 4}, {3, 3, 4, 4}, {3, 4, 4, 4}, {4, 4, 4, 4},
};

int Game07Manager::GetFloorMax(int stageIdx) {
  if (stageIdx < 0 || stageIdx >= STAGE_MAX) stageIdx = 0;
  return _stageFloorMaxs[stageIdx];
}

void Game07Manager::SearchBallStartCells(const Game07Terrain& terrain, int floorMax, int& playerGX, int& playerGY,
                                         int& cpuGX, int& cpuGY) {
  playerGX = 0;
  playerGY = 8;
  bool found = false;
  for (int iy = 8; iy < floorMax && !found; ++iy)
    for (int ix = 0; ix < CELL_SIZE_X; ++ix)
      if (terrain.IsCellStand(ix, iy)) {
        playerGX = ix;
        playerGY = iy;
        found = true;
        break;
      }
  cpuGX = playerGX - 17;
  cpuGY = playerGY;
  for (int k = 1; k <= 16; ++k) {
    int r = terrain.SearchStandCellY(playerGX - k, playerGY);
    if (r >= 0) {
      cpuGX = playerGX - k;
      cpuGY = r;
      break;
    }
  }
}

float Game07Manager::CalcVrtlPosX2TowerAng(float x) { return x * 360.0f / 16.0f - 90.0f; }

float Game07Manager::CalcVrtlTowerAng2PosX(float ang) { return platform::math::Repeat((ang + 90.0f) / 360.0f * 16.0f, 16.0f); }

}  // namespace Game07SceneGroup
