#include "race/Game07Terrain.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "progression/Game07Scene.h"
#include "race/LocalRandom.h"

namespace Game07SceneGroup {

namespace {

constexpr int EMPTY = static_cast<int>(CellType::Empty);
constexpr int ITEM = static_cast<int>(CellType::Item);
constexpr int COIN = static_cast<int>(CellType::Coin);
constexpr int JUMP = static_cast<int>(CellType::Jump);
constexpr int BLOCK = static_cast<int>(CellType::Block);
constexpr int SHORTCUT = static_cast<int>(CellType::ShortCut);
constexpr int GOAL = static_cast<int>(CellType::Goal);
constexpr int GROUND = static_cast<int>(CellType::Ground);
constexpr int AFTER_EMPTY = static_cast<int>(CellType::AfterEmpty);

// The crossing tests refuse segments this close to parallel with the face (squared length).
// (A float from its bits through memcpy: std::bit_cast is missing from the browser build's C++
// library.)
float FloatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
const float CROSS_EPSILON = FloatFromBits(0x358637BEu);

// The upward searches of item placement always end on a real tower (the air above the top row
// stands on the goal blocks); this bound only keeps a degenerate grid from spinning forever.
constexpr int SEARCH_ROWS_ABOVE_TOP = 1024;

int Floor(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace

const std::vector<int> Game07Terrain::_blockStepMaxRegular[STAGE_MAX] = {
    {1, 1, 1, 1, 1, 1, 1, 2, 2}, {1, 1, 1, 1, 1, 2, 2, 2, 2}, {1, 1, 1, 1, 1, 2, 2, 2, 2, 3},
    {1, 1, 1, 1, 2, 2, 2, 3},    {1, 1, 1, 2, 2, 3},
};
const std::vector<int> Game07Terrain::_blockStepMaxShort[STAGE_MAX] = {{3, 2}, {3}, {4, 3}, {4}, {5, 4}};
const int Game07Terrain::_coinPutRandOfsY[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2};

void Game07Terrain::Init(int cellSizeX, int cellSizeY) {
  _cellSizeX = cellSizeX > 0 ? cellSizeX : 0;
  _cellSizeY = cellSizeY > 0 ? cellSizeY : 0;
  _cell.assign(static_cast<size_t>(_cellSizeX) * static_cast<size_t>(_cellSizeY), EMPTY);
  InitTowerCell();
  _isInit = true;
}

int Game07Terrain::WrapX(int x) const {
  const int w = _cellSizeX;
  if (x < 0) x += ((x / -w) + 1) * w;
  return x % w;
}

int Game07Terrain::GetCell(int x, int y) const {
  if (y < 0) return GROUND;
  if (y >= _cellSizeY) return EMPTY;
  return _cell[static_cast<size_t>(WrapX(x)) * _cellSizeY + y];
}

void Game07Terrain::SetCell(int x, int y, int bt) {
  if (y < 0 || y >= _cellSizeY) return;
  _cell[static_cast<size_t>(WrapX(x)) * _cellSizeY + y] = static_cast<uint8_t>(bt);
}

void Game07Terrain::SetCellCheckGoal(int x, int y, int bt) {
  if (y < _cellSizeY - 1) SetCell(x, y, bt);
}

bool Game07Terrain::IsCellItem(int x, int y) const {
  int bt = GetCell(x, y);
  return bt >= ITEM && bt <= JUMP;
}

bool Game07Terrain::IsCellStand(int ix, int iy) const {
  return !IsSolid(GetCell(ix, iy)) && IsSolid(GetCell(ix, iy - 1));
}

int Game07Terrain::SearchStandCellY(int ix, int iy) const {
  for (int y = iy; y >= 1; --y)
    if (IsCellStand(ix, y)) return y;
  return -1;
}

int Game07Terrain::SearchStandCellX(int iy) const {
  int best = _cellSizeY;
  int result = -1;
  for (int x = 0; x < _cellSizeX; ++x) {
    int rc = SearchStandCellY(x, iy);
    if (rc >= 0 && std::abs(iy - rc) < best) {
      result = x;
      best = std::abs(iy - rc);
    }
  }
  return result;
}

int Game07Terrain::SearchItemEmptyStandCellY(int ix, int iy, int iyMax) const {
  for (int y = iyMax; y >= iy; --y)
    if (GetCell(ix, y) == EMPTY) return y;
  return -1;
}

int Game07Terrain::GetGoalVtrlX() const {
  for (int x = 0; x < _cellSizeX; ++x)
    if (IsSolid(GetCell(x, _cellSizeY - 1))) return x;
  return 0;
}

void Game07Terrain::InitTowerCell() {
  const int W = _cellSizeX;
  const int H = _cellSizeY;
  if (W <= 0 || H <= 0) return;
  int t = Game07Scene::stageIdx();
  if (t < 0 || t >= STAGE_MAX) t = 0;
  std::fill(_cell.begin(), _cell.end(), EMPTY);

  // Staircase: one-column strips rising to the right, now and then a flat two-cell landing.
  const std::vector<int>& R = _blockStepMaxRegular[t];
  int x = 0, y = 0, step = 1;
  do {
    for (int k = 0; k < step; ++k) SetCell(x, y + k, BLOCK);
    y += step;
    x = (x + 1) % W;
    if (LocalRandom::Range(LANDING_RAND) == 0 && y < H - 1) {
      int first = BLOCK, second = BLOCK;
      if (t >= 1) {
        if (LocalRandom::Range(2) == 0)
          first = AFTER_EMPTY;
        else
          second = AFTER_EMPTY;
      }
      SetCell(x, y, first);
      x = (x + 1) % W;
      SetCell(x, y, second);
      x = (x + 1) % W;
      y += 1;
    }
    step = R[LocalRandom::Range(static_cast<int>(R.size()))];
  } while (y < H);

  // Shortcut path: steeper single blocks toward decreasing x, each joined back to the staircase.
  if (t >= 1) {
    const std::vector<int>& S = _blockStepMaxShort[t];
    const int nS = static_cast<int>(S.size());
    y = W / 4 + W / 2;
    while (y < H) {
      x = W;
      for (int xx = 0; xx < W; ++xx)
        if (IsSolid(GetCell(xx, y))) {
          x = xx;
          break;
        }
      while (IsSolid(GetCell(x, y))) ++y;
      int r = LocalRandom::Range(nS);
      x = (x + W - 1) % W;
      while (y < H) {
        const int h = S[r];
        bool met = false;
        for (int k = 0; k < h; ++k) {
          if (IsSolid(GetCell(x, y + k))) {
            y += k;
            met = true;
            break;
          }
          if (k == h - 1 && !IsSolid(GetCell(x - 1, y + k)) && y + k < H - 2) SetCell(x, y + k, SHORTCUT);
        }
        if (met) break;
        y += h;
        if (IsSolid(GetCell(x, y))) break;
        x = (x + W - 1) % W;
        r = LocalRandom::Range(nS);
      }
      // Joint with the staircase met at (x, y); it runs even when the path left the top.
      SetCellCheckGoal(x, y, EMPTY);
      SetCellCheckGoal(x + 1, y, EMPTY);
      SetCellCheckGoal(x + 1, y - 1, EMPTY);
      SetCellCheckGoal(x, y + 1, EMPTY);
      SetCellCheckGoal(x + 1, y + 1, EMPTY);
      SetCellCheckGoal(x, y - 1, BLOCK);
      int s = SearchStandCellY(x + 1, y - 1);
      if (s > 0 && GetCell(x + 1, s - 1) == BLOCK) SetCellCheckGoal(x + 1, y - 2, BLOCK);
      if (GetCell(x + 2, y + 1) == AFTER_EMPTY) SetCellCheckGoal(x + 2, y + 1, BLOCK);
      if (GetCell(x + 2, y + 2) == AFTER_EMPTY) SetCellCheckGoal(x + 2, y + 2, BLOCK);
      y += 3;
    }
  }

  for (x = 0; x < W; ++x)
    if (IsSolid(GetCell(x, H - 1))) SetCell(x, H - 1, GOAL);
}

void Game07Terrain::PutItem(int ballStartGX, int ballStartGY) {
  const int W = _cellSizeX;
  const int H = _cellSizeY;
  if (W <= 0 || H <= 0) return;
  int t = Game07Scene::stageIdx();
  if (t < 0 || t >= STAGE_MAX) t = 0;

  // Landings above the hole row open into holes; those at or below it close into blocks. The
  // column tested is the start row minus one, wrapped like any column.
  int iy = ballStartGY + W / 2;
  while (iy < H) {
    if (IsCellStand(ballStartGY - 1, iy)) break;
    ++iy;
  }
  if (iy >= H) iy = H - 1;
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H; ++y)
      if (GetCell(x, y) == AFTER_EMPTY) SetCell(x, y, y > iy ? EMPTY : BLOCK);

  // Scratch item, about three quarters up.
  {
    int iy2 = 3 * H / 4;
    int ix = -1, a = -1;
    for (; iy2 < H + SEARCH_ROWS_ABOVE_TOP; ++iy2) {
      ix = SearchStandCellX(iy2);
      if (ix >= 0) {
        a = SearchItemEmptyStandCellY(ix, iy2, iy2 + LocalRandom::Range(5) + 4);
        if (a >= 0) break;
      }
    }
    if (a >= 0) SetCell(ix, a, ITEM);
  }

  // Two jump items, at a third and two thirds of the height.
  if (t >= 1) {
    for (int i = 1; i <= 2; ++i) {
      int iy2 = H * i / 3;
      int ix = -1, b = -1;
      do {
        ix = SearchStandCellX(iy2);
        b = ix >= 0 ? SearchItemEmptyStandCellY(ix, iy2, iy2 + 1 + LocalRandom::Range(4)) : -1;
        ++iy2;
      } while (b < 0 && iy2 < H + SEARCH_ROWS_ABOVE_TOP);
      if (b >= 0) SetCell(ix, b, JUMP);
    }
  }

  // Coins: a quarter as many as there are standing cells, spread over those at or above the start
  // row, except the player's start cell and the computer balls' start one column to its left.
  std::vector<StandPos> list;
  list.reserve(static_cast<size_t>(W) * (H + 1) / 2);
  for (int y = 0; y <= H; ++y)
    for (int x = 0; x < W; ++x)
      if (IsCellStand(x, y)) list.emplace_back(x, y);
  const int total = static_cast<int>(list.size());
  for (int i = total - 1; i >= 0; --i) {
    const StandPos& p = list[i];
    if (p._y < ballStartGY || (p._y == ballStartGY && (p._x == ballStartGX || (p._x + 1) % W == ballStartGX)))
      list.erase(list.begin() + i);
  }
  int count = total / 4;
  if (count <= 0) return;
  for (int tries = 0; tries < 100000 && !list.empty(); ++tries) {
    const int b = LocalRandom::Range(static_cast<int>(list.size()));
    int x = list[b]._x;
    int y = list[b]._y;
    const int d = LocalRandom::Range(10);
    const int a = SearchItemEmptyStandCellY(x, y, y + _coinPutRandOfsY[d]);
    if (a >= 0) y = a;
    if (IsCellItem(x, y)) continue;
    SetCell(x, y, COIN);
    if (--count == 0) break;
    list.erase(list.begin() + b);
  }
}

bool Game07Terrain::CalcVertCross(float px, float py, float ex, float ey, float wcx, float& wcy) {
  wcy = py;
  if ((px < wcx && ex < wcx) || (px > wcx && ex > wcx)) return false;
  const float dx = ex - px;
  if (dx * dx < CROSS_EPSILON) return false;
  wcy = (ey - py) / (ex - px) * (wcx - px) + py;
  return true;
}

bool Game07Terrain::CalcHoriCross(float px, float py, float ex, float ey, float& wcx, float wcy) {
  wcx = px;
  if ((py < wcy && ey < wcy) || (py > wcy && ey > wcy)) return false;
  const float dy = ey - py;
  if (dy * dy < CROSS_EPSILON) return false;
  wcx = (ex - px) / (ey - py) * (wcy - py) + px;
  return true;
}

int Game07Terrain::CheckVec(float px, float py, float vx, float vy, float& cx, float& cy, float& nx, float& ny) const {
  const float ex = px + vx;
  const float ey = py + vy;
  cx = ex;
  cy = ey;
  nx = 0.0f;
  ny = 0.0f;
  const int ix0 = Floor(px), iy0 = Floor(py), ix1 = Floor(ex), iy1 = Floor(ey);
  if (IsSolid(GetCell(ix0, iy0))) {
    cx = px;
    cy = py;
    return 2;
  }
  if (ix1 == ix0 && iy1 == iy0) return 0;

  float w = 0.0f;
  // Faces of cell (ix, iy). The diagonal scans accept a side face only where the crossing lies on
  // the cell's own row, and a top/bottom face only on its own column.
  auto left = [&](int ix, int iy, bool rowCheck) {
    if (!CalcVertCross(px, py, ex, ey, static_cast<float>(ix), w) || (rowCheck && Floor(w) != iy)) return false;
    cx = static_cast<float>(ix), cy = w, nx = -1.0f, ny = 0.0f;
    return true;
  };
  auto right = [&](int ix, int iy, bool rowCheck) {
    if (!CalcVertCross(px, py, ex, ey, static_cast<float>(ix + 1), w) || (rowCheck && Floor(w) != iy)) return false;
    cx = static_cast<float>(ix + 1), cy = w, nx = 1.0f, ny = 0.0f;
    return true;
  };
  auto bottom = [&](int ix, int iy, bool colCheck) {
    if (!CalcHoriCross(px, py, ex, ey, w, static_cast<float>(iy)) || (colCheck && Floor(w) != ix)) return false;
    cx = w, cy = static_cast<float>(iy), nx = 0.0f, ny = -1.0f;
    return true;
  };
  auto top = [&](int ix, int iy, bool colCheck) {
    if (!CalcHoriCross(px, py, ex, ey, w, static_cast<float>(iy + 1)) || (colCheck && Floor(w) != ix)) return false;
    cx = w, cy = static_cast<float>(iy + 1), nx = 0.0f, ny = 1.0f;
    return true;
  };
  auto solid = [&](int ix, int iy) { return IsSolid(GetCell(ix, iy)); };

  if (ix1 != ix0 && iy1 != iy0) {
    const int dxs = ix1 > ix0 ? 1 : -1;
    const int dys = iy1 > iy0 ? 1 : -1;
    for (int iy = iy0;; iy += dys) {
      for (int ix = ix0;; ix += dxs) {
        if (solid(ix, iy)) {
          const bool side = dxs > 0 ? left(ix, iy, true) : right(ix, iy, true);
          if (side) return 1;
          const bool flat = dys > 0 ? bottom(ix, iy, true) : top(ix, iy, true);
          if (flat) return 1;
        }
        if (ix == ix1) break;
      }
      if (iy == iy1) break;
    }
    return 0;
  }
  if (iy1 == iy0) {
    if (ix1 > ix0) {
      for (int ix = ix0 + 1; ix <= ix1; ++ix)
        if (solid(ix, iy0) && left(ix, iy0, false)) return 1;
    } else {
      for (int ix = ix0 - 1; ix >= ix1; --ix)
        if (solid(ix, iy0) && right(ix, iy0, false)) return 1;
    }
    return 0;
  }
  if (iy1 > iy0) {
    for (int iy = iy0 + 1; iy <= iy1; ++iy)
      if (solid(ix0, iy) && bottom(ix0, iy, false)) return 1;
  } else {
    for (int iy = iy0 - 1; iy >= iy1; --iy)
      if (solid(ix0, iy) && top(ix0, iy, false)) return 1;
  }
  return 0;
}

}  // namespace Game07SceneGroup
