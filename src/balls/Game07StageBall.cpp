/*
 * Simulates one ball bouncing up a tower whose surface is unrolled into a grid 16 columns wide,
 * with x wrapping at the seam. Init places the ball in the waiting state; OnTick then runs
 * whatever _move selects. While racing, control comes first (CtrlManual or CtrlAI sets the
 * sideways speed and registers taps), then UpdateVtrlPos moves the ball and HitTerrainCheck
 * resolves contacts. Landing picks the next launch speed, or ends the race for this ball by
 * switching _move to goal or dead. ThinkAI works purely on the state and view passed to it, so its
 * decisions reach the ball through its caller.
 */
#include "balls/Game07StageBall.h"

#include <algorithm>
#include <cmath>

#include "balls/TouchSensor.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "race/Game07Terrain.h"
#include "race/LocalRandom.h"
#include "sound_vibration/SoundManager.h"
#include "sound_vibration/VibrationManager.h"

namespace Game07SceneGroup {

namespace {
constexpr int CELL_SIZE_X = 16;

// Built once, so that playing a sound never builds a string in the frame.
const std::string SE_TOUCH_BLOCK = "TOUCH_BLOCK";
const std::string SE_BALL_DEAD = "BALL_DEAD";
const std::string SE_GET_JUMP_ITEM = "GET_JUMP_ITEM";
const std::string SE_GET_COIN_ITEM = "GET_COIN_ITEM";
const std::string SE_GET_SCRATCH_ITEM = "GET_SCRATCH_ITEM";

// Relies on the order of the CellType values: Block and everything after it count as solid.
bool IsSolid(int bt) { return bt >= static_cast<int>(CellType::Block); }
// The second modulo handles negative columns: -1 becomes 15, and 17 becomes 1.
int WrapCellX(int x) { return ((x % CELL_SIZE_X) + CELL_SIZE_X) % CELL_SIZE_X; }
float Frac(float v) { return v - std::floor(v); }
int FloorInt(float v) { return static_cast<int>(std::floor(v)); }
// Limits how far one frame can move the ball, so a long frame does not turn into a huge step. The
// collision rays and the actual move must use the same clamp, or the ball could travel further
// than was tested.
float ClampDelta(float v) {
  return platform::math::Clamp(v, -Game07StageBall::VLC_DELTA_MAX, Game07StageBall::VLC_DELTA_MAX);
}
float AIPushVlc(int aiLevel) { return 4.0f + 1.5f * static_cast<float>(aiLevel); }

std::array<float, 4> MakeJumpLens() {
  std::array<float, 4> lens{};
  for (size_t i = 0; i < lens.size(); ++i)
    lens[i] = static_cast<float>(Game07StageBall::_jumpBlocks[i]) + Game07StageBall::JUMP_LEN_ADD;
  return lens;
}
// Launch speed whose peak under gravity is exactly the wanted length, from v * v = 2 * g * h.
// GRAVITY is negative, hence the minus sign.
std::array<float, 4> MakeJumpVlcs() {
  std::array<float, 4> vlcs{};
  const std::array<float, 4> lens = MakeJumpLens();
  for (size_t i = 0; i < vlcs.size(); ++i) vlcs[i] = std::sqrt(lens[i] * 2.0f * -Game07StageBall::GRAVITY);
  return vlcs;
}
}  // namespace

const std::array<int, 4> Game07StageBall::_jumpBlocks = {1, 2, 4, 8};
const int Game07StageBall::JUMP_LEVEL_MAX = static_cast<int>(Game07StageBall::_jumpBlocks.size());
const std::array<float, 4> Game07StageBall::_jumpLens = MakeJumpLens();
const std::array<float, 4> Game07StageBall::_jumpVlcs = MakeJumpVlcs();
// The stop acceleration is negative, so the first term is minus the braking distance. What remains
// is the constant-speed part of the flight, and cruise plus braking add up to ITEM_JUMP_LEN. It
// reads _jumpVlcs, so it must stay defined after that table.
const float Game07StageBall::_itemJumpLenMax =
    Game07StageBall::_jumpVlcs[3] * Game07StageBall::_jumpVlcs[3] / (2.0f * ITEM_JUMP_STOP_ACL) +
    static_cast<float>(ITEM_JUMP_LEN);
// Chance per skill level of choosing a target after a bounce; a failed draw leaves the ball
// bouncing until the next landing.
const std::array<float, Game07StageBall::AI_LEVEL_MAX> Game07StageBall::_aiRandSetTgtSuccesses = {0.5f, 0.625f, 0.75f,
                                                                                                  0.875f, 1.0f};
// Chance of a timed tap, drawn again in each frame that ThinkAI judges a landing to be close.
const std::array<float, Game07StageBall::AI_LEVEL_MAX> Game07StageBall::_aiRandTimingJumpSuccesses = {
    0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
// Chance of using the late window straight after planning, to gain a level without waiting for
// another bounce.
const std::array<float, Game07StageBall::AI_LEVEL_MAX> Game07StageBall::_aiRandSpeedyTimingJumpSuccesses = {
    0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

// One sound per jump level, indexed by _jumpLevel; levels 1 and 2 share theirs.
Game07StageBall::Game07StageBall() : _jumpSECodes{"JUMP0", "JUMP1", "JUMP1", "JUMP2"} {}

// ---------------------------------------------------------------------------------------------
// Race life cycle

void Game07StageBall::Init(int idx, float startX, float startY, const platform::Prefab& prfbModel, bool isPlayer,
                           int aiLevel) {
  _manager = Game07Manager::Instance();
  _terrain = _manager ? &_manager->terrain() : nullptr;
  _idx = idx;
  _posX = startX;
  _posY = startY;
  _vlcX = _vlcY = 0.0f;
  _jumpLevel = 0;
  _timingJumpTimer = 0.0f;

  _jumpCellX = WrapCellX(FloorInt(startX));
  // The small offset picks the block underfoot: a start at y 3.0 gives row 2, not the empty row 3.
  // The loop below then drops to the first solid cell.
  _jumpCellY = FloorInt(startY - 0.1f);
  // Rows below 0 read Ground, so this stops at -1 at the latest.
  if (_terrain)
    while (!IsSolid(_terrain->GetCell(_jumpCellX, _jumpCellY))) --_jumpCellY;
  else
    _jumpCellY = std::min(_jumpCellY, -1);
  _rankCellY = _maxCellY = _jumpCellY;

  // Removing the old model first lets Init run again on the same ball without leaving two models
  // behind.
  EraseModel();
  if (platform::GameObject* model = prfbModel.Instantiate(&transform())) {
    model->transform().SetLocalPosition(platform::Vec3(0.0f, 0.25f, 0.0f));
    model->transform().SetLocalRotation(platform::math::Identity());
    _gobjModel = model;
  }

  _deadScaleAdd = 0.0f;
  _modelAngVlcY = _modelAngVlcZ = 0.0f;
  _wallBoundTimer = 0.0f;
  _timingJumpAfterTimer = 0.0f;
  _possiJumpPosY = _possiJumpVlc = 0.0f;
  _boundScalePrm = 0.0f;
  // Slightly different radii keep neighbouring balls from sharing one circle: idx 0 gets 2.536,
  // idx 1 gets 2.554 and idx 2 gets 2.571. The player has a fixed radius whatever its index.
  _vtrl2PosRds = isPlayer ? 2.556479f : 2.536479f + 0.0175f * static_cast<float>(idx);
  UpdateVrtl2PosAndRot();
  UpdateTransScaleBound();

  _itemJumpFlag = false;
  _itemJumpLen = 0.0f;
  _isPlayer = isPlayer;
  _rankNow = 5;
  _rankFix = 0;
  _cratJumpItem = true;
  // The level indexes the success tables directly, so it has to stay within 0 to AI_LEVEL_MAX - 1.
  _aiLevel = std::clamp(aiLevel, 0, AI_LEVEL_MAX - 1);
  _aiMove = 0;
  _aiExecJump = false;
  _jumpMoveX = 0.0f;
  _psJump = JumpSparkle{};
  _psJumpShownCount = 0;
  SyncJumpEfct();
  // The ball now stays put: the waiting state in OnTick does nothing, and the race begins for it
  // when _move becomes 1.
  _move = 0;
  _step = 0;
}

// Freezes a ball that is still racing, and computer balls in whatever state they are. A player's
// ball that has reached the goal or died keeps its state, so OnTick goes on running UpdateGoal or
// UpdateDead for it.
void Game07StageBall::EndPlay() {
  if (_move == 1 || !_isPlayer) {
    _move = 0;
    _modelAngVlcY = _modelAngVlcZ = 0.0f;
    _vlcX = _vlcY = 0.0f;
  }
  StopJumpPtcl();
}

void Game07StageBall::EraseModel() {
  if (platform::GameObject* model = _gobjModel.get()) platform::Destroy(model);
  _gobjModel.reset();
}

void Game07StageBall::OnTick() {
  if (!_gobjModel || !_manager) return;
  _terrain = &_manager->terrain();
  const float dt = platform::Time::deltaTime();
  switch (_move) {
    case 0:  // waiting
      break;
    case 1:  // racing
      // The timers run down before control is read, so a tap made in this frame still has its full
      // window when Landing tests it below.
      if (_timingJumpTimer > 0.0f) _timingJumpTimer -= dt;
      if (_timingJumpAfterTimer > 0.0f) _timingJumpAfterTimer -= dt;
      if (_wallBoundTimer > 0.0f) {
        // Taps are not read during the rebound either, not even in the frame in which the timer
        // runs out.
        _wallBoundTimer -= dt;  // rebounding: no control
      } else if (_isPlayer) {
        CtrlManual();
      } else {
        CtrlAI();
      }
      // Movement follows control so that this frame's steering takes effect at once; the visual
      // updates come last because they show the new position.
      UpdateVtrlPos();
      UpdateBoundScale();
      UpdateVrtl2PosAndRot();
      UpdateTransScaleBound();
      break;
    case 2:  // reached the goal
      UpdateGoal();
      break;
    case 3:  // dead
      UpdateDead();
      break;
    default: break;
  }
  SyncJumpEfct();
}

// ---------------------------------------------------------------------------------------------
// Motion and collision

void Game07StageBall::UpdateVtrlPos() {
  const float dt = platform::Time::deltaTime();
  if (_itemJumpFlag) {
    // Constant speed without gravity for most of the flight, then a hard brake.
    if (_itemJumpLen < _itemJumpLenMax) {
      _itemJumpLen += _vlcY * dt;
    } else {
      _vlcY += ITEM_JUMP_STOP_ACL * dt;
      // Once the brake has used up the upward speed, gravity takes over from the next frame.
      if (_vlcY <= 0.0f) _itemJumpFlag = false;
    }
  } else {
    _vlcY += GRAVITY * dt;
  }
  // Follows the launch that a timely tap would have given, so that ExecPossiJump can put the ball
  // on that path.
  if (_timingJumpAfterTimer > 0.0f) _possiJumpVlc += GRAVITY * dt;

  // A contact has already set the position, so the normal step is left out for that frame, on both
  // axes.
  if (!HitTerrainCheck()) {
    const float dx = ClampDelta(_vlcX * dt);
    const float dy = ClampDelta(_vlcY * dt);
    _posX += dx;
    _posY += dy;
    _jumpMoveX += dx;
    if (_timingJumpAfterTimer > 0.0f) _possiJumpPosY += ClampDelta(_possiJumpVlc * dt);
  }

  // Wraps at the seam: 16.2 becomes 0.2 and -0.1 becomes 15.9. A single correction is enough as
  // long as a step is shorter than the grid.
  if (_posX < 0.0f)
    _posX += static_cast<float>(CELL_SIZE_X);
  else if (_posX >= static_cast<float>(CELL_SIZE_X))
    _posX -= static_cast<float>(CELL_SIZE_X);

  if (_vlcY < 0.0f && _psJump.isPlaying()) _psJump.Stop();
  CheckGetItem();
}

// Resolves contacts for the coming step and returns true when the caller must not move the ball.
// The vertical test goes first and may change the height, speed and state that the wall test then
// uses.
bool Game07StageBall::HitTerrainCheck() {
  // Lowered here and raised by Landing, so the control code of the following frame sees a bounce
  // exactly once.
  _aiExecJump = false;
  const float dt = platform::Time::deltaTime();
  const float dx = ClampDelta(_vlcX * dt);
  const float dy = ClampDelta(_vlcY * dt);
  if (_itemJumpFlag) return false;  // an item jump passes through everything

  bool vert = false;
  float cx = 0, cy = 0, nx = 0, ny = 0;
  if (_vlcY < 0.0f) {
    // The foot on the side of the centre of the ball's own column goes first, so a ball over two
    // blocks of one height lands on its own column.
    const bool rightFirst = Frac(_posX) < 0.5f;
    const float foot0 = rightFirst ? _posX + FOOT_OFS_X : _posX - FOOT_OFS_X;
    const float foot1 = rightFirst ? _posX - FOOT_OFS_X : _posX + FOOT_OFS_X;
    // The ray starts HIT_HEIGHT above the foot and ends where the foot would be after this step,
    // so a foot exactly on the surface is still caught. The other foot is tried when this one
    // finds nothing.
    int hit = _terrain->CheckVec(foot0, _posY + HIT_HEIGHT, 0.0f, dy - HIT_HEIGHT, cx, cy, nx, ny);
    if (hit != 1) hit = _terrain->CheckVec(foot1, _posY + HIT_HEIGHT, 0.0f, dy - HIT_HEIGHT, cx, cy, nx, ny);
    if (hit != 0 && _posY < 0.0f) {
      // Already below the tower's foot: this is the ground.
      hit = 1;
      cx = _posX;
      cy = 0.0f;
      nx = 0.0f;
      ny = 1.0f;
    }
    // Accepts upward-facing surfaces alone; sides are left to the wall test.
    if (hit == 1 && ny > 0.5f) {
      Landing(cx, cy);
      vert = true;
    }
  } else if (_vlcY > 0.0f) {
    int hit = _terrain->CheckVec(_posX + FOOT_OFS_X, _posY, 0.0f, dy + HIT_HEIGHT, cx, cy, nx, ny);
    if (hit != 1) hit = _terrain->CheckVec(_posX - FOOT_OFS_X, _posY, 0.0f, dy + HIT_HEIGHT, cx, cy, nx, ny);
    if (hit == 1 && ny < -0.5f) {
      // Sets the ball's top against the underside of the block and sends it down at a quarter of
      // its speed: rising at 8 becomes falling at 2.
      _posY = cy - HIT_HEIGHT;
      _vlcY = -0.25f * std::fabs(_vlcY);
      PlaySE(SE_TOUCH_BLOCK, false);
      vert = true;
    }
  }

  // The ray runs from the trailing side of the body to its leading side after the step. Landing
  // zeroes _vlcX on the ground or the goal, which skips both branches; after an ordinary bounce
  // the test runs at the height just set.
  if (_vlcX < 0.0f) {
    const int hit =
        _terrain->CheckVec(_posX + WALL_OFS_X, _posY + WALL_OFS_Y0, dx - WALL_OFS_X * 2.0f, 0.0f, cx, cy, nx, ny);
    if (hit == 1 && nx > 0.5f) {
      _posX = cx + WALL_OFS_X;
      HitVertWall(nx);
      return true;
    }
  } else if (_vlcX > 0.0f) {
    const int hit =
        _terrain->CheckVec(_posX - WALL_OFS_X, _posY + WALL_OFS_Y0, dx + WALL_OFS_X * 2.0f, 0.0f, cx, cy, nx, ny);
    if (hit == 1 && nx < -0.5f) {
      _posX = cx - WALL_OFS_X;
      HitVertWall(nx);
      return true;
    }
  }
  return vert;
}

void Game07StageBall::Landing(float cx, float cy) {
  // Kept because the members are overwritten before ExecJumpExp compares old and new.
  const int jumpCellXOld = _jumpCellX;
  const int jumpCellYOld = _jumpCellY;
  const int maxCellYOld = _maxCellY;

  _posY = cy;
  _jumpCellX = WrapCellX(FloorInt(cx));  // the block under the foot that touched
  _jumpCellY = FloorInt(_posY - 0.1f);
  _rankCellY = _jumpCellY;
  _maxCellY = std::max(_maxCellY, _jumpCellY);

  const int bt = _terrain->GetCell(_jumpCellX, _jumpCellY);
  if (bt == static_cast<int>(CellType::Ground)) {
    // The impact speed has to be read before the velocity is zeroed.
    _deadScaleAdd = std::fabs(_vlcY);
    _modelAngVlcY = _modelAngVlcZ = 0.0f;
    _vlcX = _vlcY = 0.0f;
    // The final rank is taken before the manager ranks the balls again.
    _rankNow = _rankFix = _manager->GetUpdateFallRank();
    _manager->UpdateAllBallRank();
    PlaySE(SE_BALL_DEAD, false);
    _move = 3;
    return;
  }
  if (bt == static_cast<int>(CellType::Goal)) {
    _modelAngVlcY = _modelAngVlcZ = 0.0f;
    _vlcX = _vlcY = 0.0f;
    _rankNow = _rankFix = _manager->GetUpdateGoalRank();
    _manager->UpdateAllBallRank();
    // Reaching the goal still earns the experience for this last jump.
    ExecJumpExp(jumpCellXOld, jumpCellYOld, maxCellYOld);
    StopJumpPtcl();
    _move = 2;
    _step = 0;
    return;
  }

  // Bounce. The jump level belongs to the block: another block starts again from level 0.
  if (_jumpCellX != jumpCellXOld || _jumpCellY != jumpCellYOld) {
    ExecJumpExp(jumpCellXOld, jumpCellYOld, maxCellYOld);
    _jumpLevel = 0;
  }
  // The level was just reset if the block is new, so a timed tap there launches at level 1 (2
  // blocks) whatever the level was before. On the same block a tap adds a level, and a missed tap
  // keeps the current one.
  const bool timingJump = _timingJumpTimer > 0.0f;
  if (timingJump) {
    _jumpLevel = std::min(_jumpLevel + 1, JUMP_LEVEL_MAX - 1);
    if (_isPlayer) _manager->OnSuccessTimingJump();
  } else {
    // Late window: remember where a launch one level higher would have taken the ball.
    _timingJumpAfterTimer = TIMING_JUMP_TIME;
    _possiJumpPosY = _posY;
    // At the top level the cap makes the remembered launch equal to the normal one.
    _possiJumpVlc = _jumpVlcs[std::min(_jumpLevel + 1, 3)];
  }
  _vlcY = _jumpVlcs[_jumpLevel];
  _boundScalePrm = 0.3333f;
  _jumpMoveX = 0.0f;
  _modelAngVlcZ = timingJump ? 100.0f * _vlcY : 0.0f;
  // A landing ends a running rebound, so control is back in the next frame.
  _wallBoundTimer = 0.0f;
  if (_jumpLevel == JUMP_LEVEL_MAX - 1) {
    _psJump.Play(JumpSparkle::Look::MaxJump);
    if (_isPlayer) PlayVibrationLong();
  }
  _manager->UpdateAllBallRank();
  // Needs _rankCellY from above, since it measures how far this ball trails.
  CheckCratJumpItem();
  PlaySE(_jumpSECodes[_jumpLevel], true);
  _aiExecJump = true;
}

// Carries out a tap that came just after the landing. The ball jumps onto the path tracked since
// then, so it flies as if the tap had been on time.
void Game07StageBall::ExecPossiJump() {
  _posY = _possiJumpPosY;
  _vlcY = _possiJumpVlc;
  _jumpLevel = std::min(_jumpLevel + 1, 3);
  if (_jumpLevel == 3) {
    _psJump.Play(JumpSparkle::Look::MaxJump);
    if (_isPlayer) {
      PlayVibrationLong();
      if (_manager) _manager->OnSuccessTimingJump();
    }
  } else if (_isPlayer && _manager) {
    _manager->OnSuccessTimingJump();
  }
  // Closes the window, or a second tap would raise the level again from the same landing.
  _timingJumpAfterTimer = 0.0f;
  _modelAngVlcZ = -100.0f * _vlcY;
  PlaySE(_jumpSECodes[_jumpLevel], true);
}

// Rewards the player for a new greatest height reached by changing column; bouncing higher in the
// same column earns nothing. It must run after Landing has updated _jumpCellX and _maxCellY.
void Game07StageBall::ExecJumpExp(int jumpCellXOld, int jumpCellYOld, int maxCellYOld) {
  if (!_isPlayer || jumpCellXOld < 0 || jumpCellYOld < 0) return;
  if (_maxCellY <= maxCellYOld || _jumpCellX == jumpCellXOld) return;
  // Unwrap the old column by the direction the ball travelled.
  int old = jumpCellXOld;
  // Going right from column 14 to column 1 turns the old column into -2, so the distance is 3 and
  // not 13.
  if (_jumpCellX > old && _jumpMoveX < 0.0f)
    old += CELL_SIZE_X;
  else if (_jumpCellX < old && _jumpMoveX > 0.0f)
    old -= CELL_SIZE_X;
  const int a = std::abs(_jumpCellX - old);
  // The first column is worth 10 and further ones 5 each: distances 1, 2 and 3 give 10, 15 and 20.
  // A jump of 3 columns that gains 2 rows therefore earns 40.
  const int factor = 10 * a <= 10 ? 10 * a : (10 * a - 10) / 2 + 10;
  _manager->AddPlayGetExp(factor * (_maxCellY - maxCellYOld));
}

void Game07StageBall::HitVertWall(float nx) {
  // nx points away from the wall, so the ball is pushed back the way it came.
  _vlcX = WALL_BOUND_VLC_X * nx;
  if (_wallBoundTimer <= 0.0f) _wallBoundTimer = WALL_BOUND_TIME;  // a running rebound is not extended
  // The old plan no longer fits, so ThinkAI starts over once the rebound is done.
  _aiMove = 0;
  PlaySE(SE_TOUCH_BLOCK, false);
}

// Helps a ball that has fallen behind by placing a jump item on its way up. While armed it tries
// at each bounce that gets here; the early returns leave it armed for another attempt.
void Game07StageBall::CheckCratJumpItem() {
  if (_cratJumpItem) {
    const int rc = _manager->GetHigherRankCellY(_idx);
    if (rc < 0 || rc - _rankCellY < CRAT_JUMP_ITEM_LEN) return;
    // Halfway up the gap: with this ball on row 10 and rc at 30, the search starts at row 20.
    const int iy = _rankCellY + (rc - _rankCellY) / 2;
    const int ix = _terrain->SearchStandCellX(iy);
    _cratJumpItemX = ix;
    if (ix < 0) return;
    const int iy2 = _terrain->SearchStandCellY(ix, iy);
    if (iy2 < 0) return;
    const int iy3 = _terrain->SearchItemEmptyStandCellY(ix, iy2, iy2 + LocalRandom::Range(4) + 1);
    _cratJumpItemY = iy3;
    // Disarms after the manager has accepted the item, and remembers the supporting block for the
    // check below.
    if (iy3 >= 0 && _manager->AddCratJumpItem(ix, iy3)) {
      _cratJumpItemBlockY = iy2 - 1;
      _cratJumpItem = false;
    }
    return;
  }
  // One at a time: armed again once the item was taken or its block fell.
  const int bt = _terrain->GetCell(_cratJumpItemX, _cratJumpItemY);
  const bool itemGone = bt < static_cast<int>(CellType::Item) || bt > static_cast<int>(CellType::Jump);
  // This just arms it again; a new item waits for a later bounce.
  if (itemGone || !IsSolid(_terrain->GetCell(_cratJumpItemX, _cratJumpItemBlockY))) _cratJumpItem = true;
}

// Tests a single point inside the ball, WALL_OFS_Y0 above its foot, against the cell that contains
// it.
void Game07StageBall::CheckGetItem() {
  const float px = _posX;
  const float py = _posY + WALL_OFS_Y0;
  const int ix = FloorInt(px);
  const int iy = FloorInt(py);
  const int bt = _terrain->GetCell(ix, iy);
  if (bt < static_cast<int>(CellType::Item) || bt > static_cast<int>(CellType::Jump)) return;
  const float fx = 0.5f - Frac(px);
  const float fy = 0.5f - Frac(py);
  // The item is a circle of radius 0.5 in its cell. At fractions (0.8, 0.7) the sum is 0.09 + 0.04
  // = 0.13 and the item is taken; at (0.95, 0.95) it is 0.405 and the ball passes by.
  if (fx * fx + fy * fy >= 0.25f) return;

  switch (static_cast<CellType>(bt)) {
    case CellType::Jump:
      _itemJumpLen = 0.0f;
      _itemJumpFlag = true;
      // Without this, a late tap could replace the item flight with an ordinary jump.
      _timingJumpAfterTimer = 0.0f;
      // The same top launch speed from which _itemJumpLenMax derives its braking distance; the two
      // must change together.
      _vlcY = _jumpVlcs[3];
      _psJump.Play(JumpSparkle::Look::ItemJump);
      _wallBoundTimer = 0.0f;
      PlaySE(SE_GET_JUMP_ITEM, false);
      if (_isPlayer) PlayVibrationLong();
      break;
    case CellType::Coin:
      // Returning, not breaking, skips the SetCell below that removes the item.
      if (!_isPlayer) return;  // computer balls leave coins in place
      _manager->AddPlayGetCoin(Game07Scene::stageIdx() + 1);
      PlaySE(SE_GET_COIN_ITEM, false);
      PlayVibrationShort();
      break;
    case CellType::Scratch:
      if (!_isPlayer) return;
      if (Game07Scene* scene = Game07Scene::Instance()) scene->AddSaveExecScratchItem(1);
      PlaySE(SE_GET_SCRATCH_ITEM, false);
      break;
    default: return;
  }
  // Empties the cell so that the item is collected once.
  _terrain->SetCell(ix, iy, static_cast<int>(CellType::Empty));
}

void Game07StageBall::StopJumpPtcl() {
  if (_psJump.isPlaying()) _psJump.Stop();
}

void Game07StageBall::PlaySE(const std::string& key, bool overChannel) {
  if (SoundManagerGroup::SoundManager* sm = SoundManagerGroup::SoundManager::Instance())
    sm->PlayAlnSE(_as3DSE, key, 1.0f, overChannel);
}

void Game07StageBall::PlayVibrationLong() {
  if (VibrationManagerGroup::VibrationManager* vm = VibrationManagerGroup::VibrationManager::Instance()) vm->PlayLong();
}

void Game07StageBall::PlayVibrationShort() {
  if (VibrationManagerGroup::VibrationManager* vm = VibrationManagerGroup::VibrationManager::Instance())
    vm->PlayShort();
}

// ---------------------------------------------------------------------------------------------
// Control

void Game07StageBall::CtrlManual() {
  const float dt = platform::Time::deltaTime();
  TouchSensor* sensor = _manager->touchSensor();
  // A tap inside the late window is spent at once; otherwise it is stored for the next landing.
  if (sensor && sensor->IsInput(TouchSensor::Type::Touch)) {
    // The tap is the finger-down moment; lifting the finger does nothing.
    if (_timingJumpAfterTimer > 0.0f)
      ExecPossiJump();
    else
      _timingJumpTimer = TIMING_JUMP_TIME;
  }
  const float drag = sensor ? sensor->dragVlcX() : 0.0f;
  const float target = drag * MOVE_DRAG_VLC_SCALE * Game07Scene::_debugMoveScaleX;
  // The step grows with the gap, so the speed eases toward the target. If the factor times dt were
  // 0.25, a target of 4 would give 1, then 1.75. MoveTowards stops at the target, so a long frame
  // cannot overshoot.
  _vlcX = platform::math::MoveTowards(_vlcX, target, std::fabs(_vlcX - target) * MOVE_INERTIA_PRM * dt);
}

// Hands ThinkAI copies and applies its answers. Its changes to posY, vlcY and jumpLevel in the
// view are not copied back, because ExecPossiJump makes the same change on the ball itself.
void Game07StageBall::CtrlAI() {
  AIState s{_aiLevel, _aiMove, _aiTgtCellX, _aiTgtCellY};
  AIView v;
  v.posX = _posX;
  v.posY = _posY;
  v.vlcY = _vlcY;
  v.jumpLevel = _jumpLevel;
  v.jumpCellX = _jumpCellX;
  v.jumpCellY = _jumpCellY;
  v.itemJumpFlag = _itemJumpFlag;
  v.aiExecJump = _aiExecJump;
  v.possiJumpPosY = _possiJumpPosY;
  v.possiJumpVlc = _possiJumpVlc;
  ThinkAI(s, v, *_terrain, platform::Time::deltaTime());
  _aiMove = s.aiMove;
  _aiTgtCellX = s.aiTgtCellX;
  _aiTgtCellY = s.aiTgtCellY;
  // Set directly, without the easing that CtrlManual applies.
  _vlcX = v.vlcX;
  if (v.possiJump) ExecPossiJump();
  if (v.tap) _timingJumpTimer = TIMING_JUMP_TIME;
}

// One step of the computer player's state machine: 0 plans, 1 builds jump height, 2 steers and 3
// rides an item jump. Requests are cleared on entry, so an early return means no steering and no
// tap unless set before it.
void Game07StageBall::ThinkAI(AIState& s, AIView& v, const Game07Terrain& terrain, float dt) {
  auto solid = [&terrain](int x, int y) { return IsSolid(terrain.GetCell(x, y)); };
  v.vlcX = 0.0f;
  v.tap = false;
  v.possiJump = false;

  switch (s.aiMove) {
    case 0: {  // plan after a bounce
      if (v.itemJumpFlag) {
        s.aiMove = 3;
        v.vlcX = AIPushVlc(s.aiLevel);
        return;
      }
      // Centring while low over the block of the last landing.
      if (static_cast<float>(v.jumpCellY + 1) <= v.posY && v.posY <= static_cast<float>(v.jumpCellY) + 1.5f) {
        const float f = Frac(v.posX);
        if (f < 0.35f)
          v.vlcX = 1.0f;
        else if (f > 0.65f)
          v.vlcX = -1.0f;
      }
      // Planning happens in the frame after a bounce; in between, the ball just keeps itself
      // centred.
      if (!v.aiExecJump || v.jumpCellX < 0 || v.jumpCellY < 0) return;
      if (platform::Random::value() > _aiRandSetTgtSuccesses[s.aiLevel]) return;
      int tx = 0, ty = 0;
      SearchAITarget(s.aiLevel, v.jumpCellX, v.jumpCellY, terrain, tx, ty);
      // The search looks to the right without wrapping, so column 17 comes back as 1.
      s.aiTgtCellX = (tx + CELL_SIZE_X) % CELL_SIZE_X;
      s.aiTgtCellY = ty;
      // Rows to climb from block to block. From row 10 to standing cell 15 that is 4, beyond the 2
      // of level 1. A successful late jump raises the view to level 2, which covers 4, and the
      // case below goes straight on to steering.
      if (ty - v.jumpCellY - 1 > _jumpBlocks[v.jumpLevel]) {
        if (platform::Random::value() <= _aiRandSpeedyTimingJumpSuccesses[s.aiLevel]) {
          // The late window opened by the landing is still open.
          v.possiJump = true;
          v.posY = v.possiJumpPosY;
          v.vlcY = v.possiJumpVlc;
          v.jumpLevel = std::min(v.jumpLevel + 1, 3);
        }
      }
      s.aiMove = 1;
      [[fallthrough]];
    }
    case 1: {  // build the jump level by timed taps, bouncing in place
      if (v.itemJumpFlag) {
        s.aiMove = 3;
        v.vlcX = AIPushVlc(s.aiLevel);
        return;
      }
      if (v.jumpCellX < 0 || v.jumpCellY < 0) return;
      if (s.aiTgtCellY - v.jumpCellY - 1 <= _jumpBlocks[v.jumpLevel]) {
        // Waiting a frame matters: the bounce flag may still be set now, and the steering case
        // would take it for a new landing and drop the plan.
        s.aiMove = 2;  // steering starts next frame
        return;
      }
      if (v.vlcY < 0.0f) {
        // For example, from y 5.1 at speed -10 with dt 0.02, the foot is expected at 4.8, which is
        // row 4.
        const int r = FloorInt(v.posY + v.vlcY * dt * 1.5f);  // the row the bottom reaches in 1.5 frames
        const bool landingSoon =
            solid(WrapCellX(FloorInt(v.posX - 0.15f)), r) || solid(WrapCellX(FloorInt(v.posX + 0.15f)), r);
        if (landingSoon && platform::Random::value() <= _aiRandTimingJumpSuccesses[s.aiLevel]) v.tap = true;
      }
      return;
    }
    case 2: {  // steer to the target
      if (v.itemJumpFlag) {
        s.aiMove = 3;
        v.vlcX = AIPushVlc(s.aiLevel);
        return;
      }
      // Gives up when even the top level cannot reach the target, or when the ball has bounced
      // before getting there.
      if (s.aiTgtCellY - v.jumpCellY - 1 > _jumpBlocks[3] || v.aiExecJump) {
        s.aiMove = 0;
        return;
      }
      // The nearest of the target's three images around the seam.
      const float c = static_cast<float>(s.aiTgtCellX) + 0.5f;
      // At x 15.2 with target column 1, the centres are 1.5, 17.5 and -14.5. The second is
      // nearest, so the ball goes 2.3 to the right across the seam.
      const float cp = c + static_cast<float>(CELL_SIZE_X);
      const float cm = c - static_cast<float>(CELL_SIZE_X);
      const float dc = std::fabs(c - v.posX), dp = std::fabs(cp - v.posX), dm = std::fabs(cm - v.posX);
      float tgtX = cm;
      if (dc < dp && dc < dm)
        tgtX = c;
      else if (dp < dc && dp < dm)
        tgtX = cp;
      const float d = tgtX - v.posX;
      const float tgtY = static_cast<float>(s.aiTgtCellY);
      // Steering waits until the ball is high enough: 4 columns away it starts 2 rows below the
      // target, at speed 3 * 4 + 1 = 13.
      if (v.posY < tgtY + 16.0f && v.posY > tgtY - 0.5f * std::fabs(d))
        v.vlcX = (3.0f * std::fabs(d) + 1.0f) * (d >= 0.0f ? 1.0f : -1.0f);
      // Stop short of a wall instead of bouncing off it.
      const float step = ClampDelta(v.vlcX * dt);
      float cx = 0, cy = 0, nx = 0, ny = 0;
      if (v.vlcX < 0.0f) {
        // Looks 0.3 beyond the ball's centre after this step, and cuts the speed to a hundredth
        // when a wall faces it there.
        if (terrain.CheckVec(v.posX + 0.15f, v.posY + 0.2f, step - 0.3f - 0.15f, 0.0f, cx, cy, nx, ny) == 1 &&
            nx > 0.5f)
          v.vlcX *= 0.01f;
      } else if (v.vlcX > 0.0f) {
        if (terrain.CheckVec(v.posX - 0.15f, v.posY + 0.2f, step + 0.3f + 0.15f, 0.0f, cx, cy, nx, ny) == 1 &&
            nx < -0.5f)
          v.vlcX *= 0.01f;
      }
      const float nextX = v.posX + v.vlcX * dt;
      // The step reaches or passes the target, so planning resumes while this frame's speed still
      // applies.
      if ((d >= 0.0f && nextX >= tgtX) || (d < 0.0f && nextX < tgtX)) s.aiMove = 0;
      return;
    }
    case 3:  // push in +x during an item jump
      if (v.itemJumpFlag)
        v.vlcX = AIPushVlc(s.aiLevel);
      else
        s.aiMove = 0;
      return;
    default: s.aiMove = 0; return;
  }
}

// Looks for a cell to stand on to the right of the current block, trying the strongest jump first.
// The first pass rejects shortcut blocks and the second allows them. tx may lie beyond the last
// column, so the caller has to wrap it.
void Game07StageBall::SearchAITarget(int aiLevel, int jumpCellX, int jumpCellY, const Game07Terrain& terrain, int& tx,
                                     int& ty) {
  auto cell = [&terrain](int x, int y) { return terrain.GetCell(x, y); };
  const int shortCut = static_cast<int>(CellType::ShortCut);
  for (int pass = 0; pass < 2; ++pass) {
    const bool avoidShortCut = pass == 0;
    for (int i = 3; i >= 0; --i) {
      const int blocks = _jumpBlocks[i];
      // Highest cell reachable straight up at this level, below any ceiling.
      int c = jumpCellY + 1;
      // With 4 blocks and free space, c ends 5 rows above the block; a ceiling 4 rows above it
      // stops c at 3.
      for (int k = 0; k < blocks; ++k) {
        if (IsSolid(cell(jumpCellX, c + 1))) break;
        ++c;
      }
      int n = platform::Random::Range(1, aiLevel + 2);
      for (int tryIdx = 0; tryIdx < 6; ++tryIdx) {
        const int x = jumpCellX + n;
        // Farther columns get fewer rows: a 4-block jump checks 4 rows at distance 2, and a
        // 1-block jump checks none at distance 3.
        const int rows = blocks - n + 2;
        for (int k = 0; k < rows; ++k) {
          const int y = c - k;
          // A place to stand is an open cell with a solid one under it.
          if (IsSolid(cell(x, y)) || !IsSolid(cell(x, y - 1))) continue;
          bool clear = true;
          // The row must be open from the ball's own column across to the target, or the ball
          // would hit a wall on the way.
          for (int col = jumpCellX; col <= x && clear; ++col) clear = !IsSolid(cell(col, y));
          if (!clear) continue;
          if (avoidShortCut && cell(x, y - 1) == shortCut) continue;
          // Skips a spot with a block overhead when the floor also continues into the next column.
          if (IsSolid(cell(x, y + 1)) && IsSolid(cell(x + 1, y - 1))) continue;
          tx = x;
          ty = y;
          return;
        }
        // Cycles through 1 to 6, so a start at 4 gives 4, 5, 6, 1, 2, 3 and the six tries cover
        // each distance once.
        n = n % 6 + 1;
      }
    }
  }
  // Nothing found: somewhere up and ahead, unchecked.
  const int a = platform::Random::Range(1, 4);
  const int b = platform::Random::Range(1, 4);
  tx = jumpCellX + a;
  ty = jumpCellY + b;
}

}  // namespace Game07SceneGroup
