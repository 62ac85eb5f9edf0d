#pragma once
// One racing ball: the player's or a computer opponent's. It lives in the unrolled coordinates of
// the tower surface (x around the tower over 16 columns, wrapping; y up the floors), integrates
// gravity once per frame, sweeps its feet, head and sides against the terrain, bounces on every
// block it lands on, climbs jump levels with well-timed taps, picks up items, and finishes on the
// goal row or dies on the ground. Control comes from the touch sensor (player) or the computer
// opponent (the others), both run from the ball's own frame tick.
#include <array>
#include <string>

#include "platform/core/Core.h"

namespace platform {
class AudioSource;
class ParticleSystem;
}  // namespace platform

namespace Game07SceneGroup {

class Game07Manager;
class Game07Terrain;

class Game07StageBall : public platform::Component {
 public:
  static constexpr float GRAVITY = -10.0f;              // cells/s^2
  static constexpr float HIT_HEIGHT = 0.4f;             // box height; the landing probe starts this far above _posY
  static constexpr float FOOT_OFS_X = 0.15f;            // x offset of the two feet probes
  static constexpr float WALL_OFS_X = 0.15f;            // x offset of the wall probes
  static constexpr float WALL_OFS_Y0 = 0.2f;            // height of the wall probes and of the pick-up point
  static constexpr float JUMP_LEN_ADD = 0.4f;           // clearance added to each jump height
  static constexpr float TIMING_JUMP_TIME = 0.1f;       // s, early-tap and late-tap windows
  static constexpr float MOVE_INERTIA_PRM = 7.5f;       // manual steering response
  static constexpr float MOVE_DRAG_VLC_SCALE = 0.006f;  // finger speed (reference px/s) to ball speed (cells/s)
  static constexpr float WALL_BOUND_VLC_X = 2.0f;       // rebound speed from a wall, cells/s
  static constexpr float WALL_BOUND_TIME = 0.75f;       // s without control after a wall hit
  static constexpr float VLC_DELTA_MAX = 0.5f;          // largest displacement per frame on each axis, cells
  static constexpr int ITEM_JUMP_LEN = 16;              // rows climbed by a jump item
  static constexpr float ITEM_JUMP_STOP_ACL = -50.0f;   // braking at the end of an item jump, cells/s^2
  static constexpr int CRAT_JUMP_ITEM_LEN = 20;         // rows behind the next ball that arm a catch-up jump item
  static constexpr int AI_LEVEL_MAX = 5;                // computer skill levels

  static const std::array<int, 4> _jumpBlocks;  // rows reachable at each jump level: 1, 2, 4, 8
  static const int JUMP_LEVEL_MAX;              // 4
  static const std::array<float, 4> _jumpLens;  // _jumpBlocks + JUMP_LEN_ADD
  static const std::array<float, 4> _jumpVlcs;  // launch speed that lifts the bottom exactly _jumpLens
  static const float _itemJumpLenMax;           // distance flown at constant speed before an item jump brakes
  static const std::array<float, AI_LEVEL_MAX> _aiRandSetTgtSuccesses;
  static const std::array<float, AI_LEVEL_MAX> _aiRandTimingJumpSuccesses;
  static const std::array<float, AI_LEVEL_MAX> _aiRandSpeedyTimingJumpSuccesses;

  // The race's record of the jump sparkle under the ball: its look and whether it plays. The
  // presentation makes the template's particle effect (_psJumpEfct) follow it; the record alone
  // is what tests and headless runs see.
  struct JumpSparkle {
    enum class Look { MaxJump, ItemJump };
    Look look = Look::MaxJump;
    bool playing = false;
    int playCount = 0;  // plays since Init
    void Play(Look l) {
      look = l;
      playing = true;
      ++playCount;
    }
    void Stop() { playing = false; }
    bool isPlaying() const { return playing; }
  };

  // The computer opponent's planner, shared with the bot that plays the player's ball: what it
  // reads of a ball, and what it decides this frame.
  struct AIState {
    int aiLevel = 0;
    int aiMove = 0;
    int aiTgtCellX = 0;
    int aiTgtCellY = 0;
  };
  struct AIView {
    float posX = 0, posY = 0, vlcY = 0;
    int jumpLevel = 0, jumpCellX = 0, jumpCellY = 0;
    bool itemJumpFlag = false, aiExecJump = false;
    float possiJumpPosY = 0, possiJumpVlc = 0;
    // Decided: the horizontal velocity, an early tap, a late timing jump (already applied to the
    // view's level, height and speed, as the ball applies it at once).
    float vlcX = 0;
    bool tap = false;
    bool possiJump = false;
  };
  // One control step of the computer opponent. Random draws come from the engine's source.
  static void ThinkAI(AIState& s, AIView& v, const Game07Terrain& terrain, float dt);
  // Target standing cell for a ball that last landed on (jumpCellX, jumpCellY); tx may be 16 or more.
  static void SearchAITarget(int aiLevel, int jumpCellX, int jumpCellY, const Game07Terrain& terrain, int& tx, int& ty);

  Game07StageBall();

  // Set up for a race. startX is a column centre (column + 0.5, the column may be negative),
  // startY the start height, prfbModel the skin model template, aiLevel the computer skill
  // (0 for the player's ball, clamped to 0..AI_LEVEL_MAX - 1).
  void Init(int idx, float startX, float startY, const platform::Prefab& prfbModel, bool isPlayer, int aiLevel);
  void StartPlay() { _move = 1; }
  // Computer balls freeze in any state; the player's ball keeps its goal or dead state.
  void EndPlay();
  bool IsGoal() const { return _move == 2; }
  bool IsDead() const { return _move == 3; }
  void EraseModel();
  // The late timing jump: upgrades the bounce that already started, as if the tap had come in time.
  void ExecPossiJump();

  // --- Read-only properties ---
  int idx() const { return _idx; }
  float posX() const { return _posX; }
  float posY() const { return _posY; }
  float vlcX() const { return _vlcX; }
  float vlcY() const { return _vlcY; }
  int jumpLevel() const { return _jumpLevel; }
  int jumpCellX() const { return _jumpCellX; }
  int jumpCellY() const { return _jumpCellY; }
  int rankCellY() const { return _rankCellY; }
  int maxCellY() const { return _maxCellY; }
  bool isPlayer() const { return _isPlayer; }
  int rankNow() const { return _rankNow; }
  int rankFix() const { return _rankFix; }
  int move() const { return _move; }
  int step() const { return _step; }
  float timingJumpTimer() const { return _timingJumpTimer; }
  float timingJumpAfterTimer() const { return _timingJumpAfterTimer; }
  float wallBoundTimer() const { return _wallBoundTimer; }
  float possiJumpPosY() const { return _possiJumpPosY; }
  float possiJumpVlc() const { return _possiJumpVlc; }
  bool itemJumpFlag() const { return _itemJumpFlag; }
  float itemJumpLen() const { return _itemJumpLen; }
  bool aiExecJump() const { return _aiExecJump; }
  int aiLevel() const { return _aiLevel; }
  int aiMove() const { return _aiMove; }
  int aiTgtCellX() const { return _aiTgtCellX; }
  int aiTgtCellY() const { return _aiTgtCellY; }
  bool cratJumpItem() const { return _cratJumpItem; }
  float modelAngVlcY() const { return _modelAngVlcY; }
  float modelAngVlcZ() const { return _modelAngVlcZ; }
  float boundScalePrm() const { return _boundScalePrm; }
  float deadScaleAdd() const { return _deadScaleAdd; }
  float vtrl2PosRds() const { return _vtrl2PosRds; }
  float jumpMoveX() const { return _jumpMoveX; }
  const JumpSparkle& psJump() const { return _psJump; }
  platform::GameObject* gobjModel() const { return _gobjModel.get(); }
  // The race ranking writes the current place (1-5) of a ball still racing.
  void SetRankNow(int rank) { _rankNow = rank; }

  // --- Wired by the ball object template ---
  platform::AudioSource* _as3DSE = nullptr;  // the ball's positional sound channel; may be null
  // The jump sparkle's effect and its two looks (full-height jump, jump item); may be null.
  platform::ParticleSystem* _psJumpEfct = nullptr;
  std::array<platform::Gradient, 2> _psJumpLooks{};

 protected:
  void OnTick() override;

 private:
  friend class Game07StageBallProbe;  // tests set up mid-flight states through it

  void CtrlManual();
  void CtrlAI();
  void UpdateVtrlPos();
  bool HitTerrainCheck();
  void Landing(float cx, float cy);
  void HitVertWall(float nx);
  void ExecJumpExp(int jumpCellXOld, int jumpCellYOld, int maxCellYOld);
  void CheckCratJumpItem();
  void CheckGetItem();
  void StopJumpPtcl();
  void PlaySE(const std::string& key, bool overChannel);
  void PlayVibrationLong();
  void PlayVibrationShort();
  // Presentation on the tower: placement, spin, squash, goal roll, flattening. None of it feeds
  // back into the race.
  void UpdateVrtl2PosAndRot();
  void UpdateBoundScale();
  void UpdateTransScaleBound();
  void UpdateGoal();
  void UpdateDead();
  void SyncJumpEfct();

  platform::Ref<Game07Manager> _manager;
  Game07Terrain* _terrain = nullptr;  // the manager's, taken with it
  int _idx = 0;
  float _posX = 0, _posY = 0;
  float _vlcX = 0, _vlcY = 0;
  int _jumpLevel = 0;
  int _jumpCellX = 0, _jumpCellY = -1;
  int _rankCellY = -1;
  int _maxCellY = -1;
  float _timingJumpTimer = 0;
  platform::Ref<platform::GameObject> _gobjModel;
  float _modelAngVlcY = 0, _modelAngVlcZ = 0;
  float _wallBoundTimer = 0;
  float _timingJumpAfterTimer = 0;
  float _possiJumpPosY = 0, _possiJumpVlc = 0;
  float _boundScalePrm = 0;
  float _deadScaleAdd = 0;
  bool _isPlayer = false;
  int _rankNow = 5;
  int _rankFix = 0;
  float _jumpMoveX = 0;
  JumpSparkle _psJump;
  int _psJumpShownCount = 0;  // plays of _psJump already passed on to the effect
  bool _itemJumpFlag = false;
  float _itemJumpLen = 0;
  bool _cratJumpItem = true;
  int _cratJumpItemX = 0, _cratJumpItemY = 0, _cratJumpItemBlockY = 0;
  int _aiLevel = 0, _aiMove = 0, _aiTgtCellX = 0, _aiTgtCellY = 0;
  bool _aiExecJump = false;
  std::array<std::string, 4> _jumpSECodes;
  float _vtrl2PosRds = 0;
  int _move = 0;
  int _step = 0;
};

}  // namespace Game07SceneGroup
