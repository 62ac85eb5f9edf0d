#pragma once
// The tower surface as a grid of cells: W columns around the tower (x, wrapping) by H floors (y).
// Generates the tower (staircase spiral, landings, holes, shortcut path, goal row), scatters the
// pick-ups and answers every terrain question of the race: cell contents, standing cells, and
// where a moving ball's path first meets a solid face.
#include <cstdint>
#include <vector>

#include "content/AssetCatalogue.h"

namespace Game07SceneGroup {

// One byte per cell. Solid means a value of 4 or more; pick-ups are 1-3.
enum class CellType : uint8_t {
  Empty = 0,
  Item = 1,
  Scratch = 1,
  Coin = 2,
  Jump = 3,
  Block = 4,
  Normal = 4,
  ShortCut = 5,
  Goal = 6,
  Ground = 7,      // never stored: the answer for every row below 0
  AfterEmpty = 8,  // generation only: a landing cell that becomes a hole or a block in PutItem
};

class Game07Terrain {
 public:
  static constexpr int STAGE_MAX = catalogue::STAGE_MAX;
  static constexpr int LANDING_RAND = 10;  // one staircase column in 10 is followed by a landing

  class StandPos {
   public:
    StandPos(int x, int y) : _x(x), _y(y) {}
    int _x;
    int _y;
  };

  Game07Terrain() = default;

  // Drops any previous grid, allocates W x H cells and generates the tower of the selected tower
  // index (Game07Scene::stageIdx()). The race always passes 16 columns.
  void Init(int cellSizeX, int cellSizeY);
  bool isInit() const { return _isInit; }
  int cellSizeX() const { return _cellSizeX; }
  int cellSizeY() const { return _cellSizeY; }

  // Columns wrap (x mod W); rows below 0 read Ground, rows at or above H read Empty.
  int GetCell(int x, int y) const;
  // Rows outside the grid are ignored.
  void SetCell(int x, int y, int bt);
  // SetCell only below the top row, so the goal row is never overwritten.
  void SetCellCheckGoal(int x, int y, int bt);
  bool IsCellEmpty(int x, int y) const { return GetCell(x, y) < static_cast<int>(CellType::Block); }
  bool IsCellItem(int x, int y) const;
  // (ix, iy) not solid and (ix, iy - 1) solid. True for any open cell of row 0 (ground below).
  bool IsCellStand(int ix, int iy) const;
  // From iy down to 1: the first standing row of column ix; -1 if none (row 0 is never returned).
  int SearchStandCellY(int ix, int iy) const;
  // The column whose SearchStandCellY(x, iy) lies nearest to iy; ties go to the lowest column; -1 if none.
  int SearchStandCellX(int iy) const;
  // From iyMax down to iy: the first row whose cell is exactly Empty; -1 if none. Does not look below.
  int SearchItemEmptyStandCellY(int ix, int iy, int iyMax) const;
  // The lowest column whose top-row cell is solid; 0 if none.
  int GetGoalVtrlX() const;

  void InitTowerCell();
  // Resolves the landings into holes or blocks and places the scratch item, the jump items and the
  // coins; (ballStartGX, ballStartGY) is the player's start cell. Called once per race after Init.
  void PutItem(int ballStartGX, int ballStartGY);

  // Segment (px, py) -> (px + vx, py + vy) against the solid cells. 0: no hit, (cx, cy) = end point;
  // 1: hit, (cx, cy) = crossing on the first face met, (nx, ny) its outward normal;
  // 2: the start lies in a solid cell, (cx, cy) = start, normal (0, 0). Allocates nothing.
  int CheckVec(float px, float py, float vx, float vy, float& cx, float& cy, float& nx, float& ny) const;
  // Crossing of segment (px, py)-(ex, ey) with the line x = wcx; wcy = py when there is none.
  static bool CalcVertCross(float px, float py, float ex, float ey, float wcx, float& wcy);
  // Crossing with the line y = wcy; wcx = px when there is none.
  static bool CalcHoriCross(float px, float py, float ex, float ey, float& wcx, float wcy);

 private:
  int WrapX(int x) const;
  static bool IsSolid(int bt) { return bt >= static_cast<int>(CellType::Block); }

  int _cellSizeX = 0;
  int _cellSizeY = 0;
  std::vector<uint8_t> _cell;  // element [x, y] at x * H + y
  static const std::vector<int> _blockStepMaxRegular[STAGE_MAX];
  static const std::vector<int> _blockStepMaxShort[STAGE_MAX];
  static const int _coinPutRandOfsY[10];
  bool _isInit = false;
};

}  // namespace Game07SceneGroup
