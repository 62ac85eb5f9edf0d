/*
 * Runs a race from set-up to clean-up as a state machine: OnTick advances _move, and within some
 * states _step. SetupRace makes the terrain, places the balls on it and turns its cells into
 * blocks and items. During the race _blockDownTimer is the clock that decides which blocks
 * OnLateTick wakes. Once the player's ball finishes or dies, EndRace stops the balls and saves the
 * winning streak, which picks the opponents of the next race.
 */
#include "race/Game07Manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07StageBlock.h"
#include "race/Game07StageItem.h"
#include "race/LocalRandom.h"
#include "services/OrvoAdvManager.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/Transition.h"

namespace Game07SceneGroup {

using CommonSceneGroup::ConnectionErrorLayer;
using CommonSceneGroup::Transition;
using LocalUserDataGroup::LocalUserData;
using OrvoAdvManagerGroup::OrvoAdvManager;
using platform::Vec3;

namespace {

const platform::Color PLAYER_FRAME_COLOR(0.6431f, 0.3412f, 0.7412f, 0.7f);
const platform::Color CPU_FRAME_COLOR(0.3f, 0.3f, 0.3f, 0.7f);
constexpr float TUTO_END_TIME = 2.0f;  // s the last tutorial line stays up

// Relies on the order of CellType's values: everything from Block up is solid. CratTowerObject
// makes this test first and then takes whatever is left from Item up as an item.
bool IsSolid(int bt) { return bt >= static_cast<int>(CellType::Block); }

}  // namespace

const int Game07Manager::_stageFloorMaxs[STAGE_MAX] = {FLOOR0, FLOOR1, FLOOR2, FLOOR3, FLOOR4};
const int Game07Manager::_clearBonusExps[STAGE_MAX] = {500, 750, 1000, 1250, 1500};
const int Game07Manager::_clearBonusCoins[STAGE_MAX] = {10, 20, 30, 40, 50};
// Group 4 holds four entries because streak 11 in _npcEntryTbl names it four times; no row names
// another group more than twice. With fewer entries InitBall would wrap round and enter the same
// opponent twice in one race.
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

// The player gets the first cell to stand on, scanning up from row 8 and along each row from
// column 0, or (0, 8) if there is none. The opponents share the nearest column to the left where
// SearchStandCellY finds a row.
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
  // Stands if the search below finds nothing. Sixteen columns make a full turn in
  // CalcVrtlPosX2TowerAng, so 17 to the left is the column just left of the player, one lap back.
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

// Virtual x counts 16 units to a turn, with x 0 at -90 degrees: x 4 gives 0 and x 8 gives 90.
float Game07Manager::CalcVrtlPosX2TowerAng(float x) { return x * 360.0f / 16.0f - 90.0f; }

float Game07Manager::CalcVrtlTowerAng2PosX(float ang) {
  return platform::math::Repeat((ang + 90.0f) / 360.0f * 16.0f, 16.0f);
}

uint32_t Game07Manager::CalcClockSeed(const platform::DateTime& now) {
  return static_cast<uint32_t>((now.Year() + now.Hour()) * 10000 + (now.Month() + now.Minute()) * 100 + now.Day() +
                               now.Second());
}

Game07Manager* Game07Manager::Get() { return Instance(); }

// A first win gives 0 and the streak grows only from the second in a row: three wins after a loss
// give 0, 1, 2. The cap of 11 keeps it inside the twelve rows of _npcEntryTbl.
int Game07Manager::CalcConVic(int lastRank, int rankNow, int conVic) {
  return (lastRank == 1 && rankNow == 1) ? std::min(conVic + 1, 11) : 0;
}

void Game07Manager::OnCreate() {
  for (platform::GameObject* layer : {_gobjGameLayer, _gobjStartLayer, _gobjCameraScreenEfct}) {
    if (!layer) continue;
    layer->transform().SetLocalPosition(Vec3(0.0f, 0.0f, 0.0f));
    layer->SetActive(false);
  }
  for (platform::GameObject* layer : {_gobjResultLayer, _gobjOpenStageLayer, _gobjScratchLayer, _gobjReviewDlgLayer})
    if (layer) layer->SetActive(false);
  for (int i = 0; i < BALL_MAX; ++i)
    _rtBallNames[i] = _imageBallNameFrames[i] ? _imageBallNameFrames[i]->rectTransform() : nullptr;
  CalcBallTransFactors(platform::Input::screenWidth(), platform::Input::screenHeight());
  // Blocks and items hang under this object, so it can be scaled during the countdown and
  // DestroyRaceObjects can clear the tower by removing its children.
  if (!_trBlockBase) _trBlockBase = &platform::GameObject::Create("BlockBase", &transform())->transform();
  if (_touchSensor) _touchSensor->MoveEnd();
  for (int i = 0; i < BALL_MAX; ++i) {
    platform::GameObject* obj = _prfbBall.Instantiate(&transform());
    _balls[i] = obj ? obj->GetComponent<Game07StageBall>() : nullptr;
    if (!_balls[i]) platform::Log::Error("Game07Manager: the ball template has no Game07StageBall");
  }
}

void Game07Manager::OnStart() { _scene = Game07Scene::Instance(); }

// Race states (the result, reward and scratch-card states 22-49 and 100-102 are the post-race
// sequence, listed beside TickResult in Game07ManagerResult.cpp):
//   0   idle                                   StartPlay() -> 1
//   1   -                                      at once -> 10
//   10  race set-up                            next tick -> 11
//   11  countdown prepared, HUD reset          next tick -> 12
//   12  countdown (3 s), tower base grows      timer < 0 -> 20
//   20  start signal: balls and touch on       next tick -> 21
//   21  race: the crumbling clock runs         player's ball at the goal -> 22, dead -> 23
//   22  clear direction (5.1 s)                -> result (30), maybe via the review prompt (102)
//   23  miss direction (2 s)                   -> result (30)
//   30-49, 100-102  result, rewards, scratch card -> 50
//   50  play count, interstitial choice
//                                              at once -> 51 (even count) or 52 (odd)
//   51  interstitial advert                    advert over -> 52
//   52  fade-out and clean-up                  fade closed -> 0
void Game07Manager::OnTick() {
  const float dt = platform::Time::deltaTime();
  // A state that sets `again` passes control to the next one within this frame, with the same dt;
  // otherwise the new state waits for the next tick.
  for (bool again = true; again;) {
    again = false;
    switch (_move) {
      case 0: break;
      case 1:
        _move = 10;
        again = true;
        break;
      case 10:
        SetupRace();
        _move = 11;
        break;
      case 11:
        _timer = START_DRCT_TIME;
        _jumpExpPopupIdx = -1;
        _isTutoTextShown = false;
        _dispJumpExpTimer = 0.0f;
        _tutoTimer = 0.0f;
        _playerRankNowOld = -1;
        PrepareCameraFlyIn();
        if (_gobjGameLayer) _gobjGameLayer->SetActive(true);
        if (_gobjStartLayer) _gobjStartLayer->SetActive(true);
        _move = 12;
        break;
      case 12: {
        const float a = _timer / START_DRCT_TIME;
        _timer -= dt;
        // Width grows from 0.675 to 1; halfway, with a at 0.5, it is 0.8375.
        const float c = 0.675f + 0.325f * (1.0f - a);
        _trBlockBase->SetLocalScale(Vec3(c, 1.0f, c));
        CtrlCameraFlyIn(a);
        if (_timer < 0.0f) {
          if (_gobjStartLayer) _gobjStartLayer->SetActive(false);
          _trBlockBase->SetLocalScale(Vec3(1.0f, 1.0f, 1.0f));
          _move = 20;
        }
        break;
      }
      case 20:
        for (Game07StageBall* b : _balls)
          if (b) b->StartPlay();
        if (_touchSensor) _touchSensor->MoveStart();
        if (Game07StageBall* p = _balls[_playerBallIdx]) _cameraDelayPosY = p->posY();
        // _tutoStep runs 0, 1, -1: OnSuccessTimingJump leaves 0 and AddPlayGetExp leaves 1, so the
        // lines come in order. A player who has seen them starts at -1, where neither method
        // touches the text.
        if (!LocalUserData::_g07LookTutoFlag) {
          _tutoText = TUTO_TEXT0;
          _isTutoTextShown = true;
          _tutoStep = 0;
        } else {
          _tutoStep = -1;
        }
        _move = 21;
        break;
      case 21: {
        // Starts from SetupRace's 0 and stands still through the countdown, so no crumbling time
        // is lost before the balls can move.
        _blockDownTimer += dt;
        Game07StageBall* p = _balls[_playerBallIdx];
        if (p && (p->IsGoal() || p->IsDead())) EndRace();
        break;
      }
      case 22:
      case 23:
      case 30:
      case 31:
      case 32:
      case 33:
      case 34:
      case 35:
      case 36:
      case 37:
      case 40:
      case 41:
      case 42:
      case 43:
      case 44:
      case 45:
      case 46:
      case 49:
      case 100:
      case 101:
      case 102: again = TickResult(dt); break;
      case 50:
        if (_gobjGameLayer) _gobjGameLayer->SetActive(false);
        if (_gobjCameraScreenEfct) _gobjCameraScreenEfct->SetActive(false);
        for (platform::ParticleSystem* ps : _psClearTowers)
          if (ps) ps->Stop();
        // The race's experience and coins were paid on the result screens, each count-up saved.
        // Counted like the other saved counters: it stops at the largest int rather than wrap.
        if (LocalUserData::_g07PlayCount < INT32_MAX) LocalUserData::_g07PlayCount += 1;
        LocalUserData::SaveG07PlayCount();
        LocalUserData::ExecSave();
        // The count was raised above, so the second race, the fourth and so on go to the advert.
        // At the INT32_MAX stop the count is odd, which skips it.
        _move = (LocalUserData::_g07PlayCount % 2 == 0) ? 51 : 52;
        _step = 0;
        again = true;
        break;
      case 51: {
        // No advert manager (a bare headless race) reads as an advert that could not load: over.
        OrvoAdvManager* adv = OrvoAdvManager::IsExist() ? OrvoAdvManager::Instance() : nullptr;
        switch (_step) {
          case 0:
            if (ConnectionErrorLayer* layer = ConnectionErrorLayer::Instance(); !layer || layer->CheckAndDispOn()) {
              _step = -1;  // the error layer's button reloads the scene
            } else {
              if (adv) adv->LoadInterstitial();
              _step = 1;
            }
            break;
          case 1:
            if (!adv || adv->IsInterstitialReady()) {
              if (adv) adv->ShowInterstitial();
              _step = 2;
            }
            break;
          case 2:
            if (!adv || adv->isInterAdEnd()) {
              _move = 52;
              _step = 0;
            }
            break;
          default: break;
        }
        break;
      }
      case 52:
        if (_step == 0) {
          Transition::Open(Transition::TRANSITION_TIME);
          _step = 1;
        } else if (Transition::IsEndOpen()) {
          DestroyRaceObjects();
          _move = 0;
          _step = 0;
        }
        break;
      default: break;
    }
  }
  if (_dispJumpExpTimer > 0.0f) {
    _dispJumpExpTimer -= dt;
    if (_dispJumpExpTimer <= 0.0f) {
      _dispJumpExpTimer = 0.0f;
      _jumpExpPopupIdx = -1;
    }
  }
}

void Game07Manager::OnLateTick() {
  WakeDueBlocks();
  if (_move == 21) CtrlCameraFollow();
  if (_move >= 12 && _move <= 22) UpdateGameLayer();
  if (_tutoTimer > 0.0f) {
    _tutoTimer -= platform::Time::deltaTime();
    if (_tutoTimer <= 0.0f) {
      _tutoTimer = 0.0f;
      _isTutoTextShown = false;
    }
  }
  SyncHudLayers();
}

// The order matters. The seed is set before the terrain is made, _playerBallIdx is drawn before
// CalcGoalTgtPoss and InitBall read it, _nameMarkerPris is filled before InitBall uses it, and
// PutItem needs the start cell InitBall returns and must change the terrain before CratTowerObject
// turns cells into objects.
void Game07Manager::SetupRace() {
  _trBlockBase->SetLocalScale(Vec3(0.5f, 1.0f, 0.5f));
  LocalRandom::SetSeed(_useFixedSeed ? _fixedSeed : CalcClockSeed(platform::DateTime::Now()));
  _blockDownTimer = 0.0f;
  _stageFloorMax = GetFloorMax(Game07Scene::stageIdx());
  _terrain.Init(CELL_SIZE_X, _stageFloorMax);
  _goalRank = 1;
  _fallRank = 5;
  _playerBallIdx = platform::Random::Range(0, BALL_MAX);
  CalcGoalTgtPoss();
  // The player's name takes slot 4 and the opponents fill 0 to 3 in ball order: with the player at
  // index 2 the slots are 0, 1, 4, 2, 3.
  for (int i = 0, slot = 0; i < BALL_MAX; ++i) _nameMarkerPris[i] = (i == _playerBallIdx) ? 4 : slot++;
  int gx = 0, gy = 0;
  InitBall(gx, gy);
  _terrain.PutItem(gx, gy);
  CratTowerObject();
  _playGetExp = 0;
  _playGetCoin = 0;
}

void Game07Manager::InitBall(int& ballStartGX, int& ballStartGY) {
  int cpuGX = 0, cpuGY = 0;
  SearchBallStartCells(_terrain, _stageFloorMax, ballStartGX, ballStartGY, cpuGX, cpuGY);

  // Opponents by the win streak; two of one group are its first and second entries.
  const int streak = std::clamp(LocalUserData::_g07ConVic, 0, 11);
  // Counts how many of each group are taken: streak 3 names groups 1, 1, 2, 2 and so takes entries
  // 0, 1, 0, 1.
  std::array<int, 5> counters{};
  std::array<const NPCData*, 4> opponents{};
  for (int j = 0; j < 4; ++j) {
    const int g = _npcEntryTbl[streak][j];
    opponents[j] = &_npcData[g][counters[g]];
    if (++counters[g] >= static_cast<int>(_npcData[g].size())) counters[g] = 0;
  }

  for (int idx = 0, next = 0; idx < BALL_MAX; ++idx) {
    const bool isPlayer = idx == _playerBallIdx;
    std::string name;
    int skin = 0, skill = 0, startX = cpuGX, startY = cpuGY;
    if (isPlayer) {
      name = LocalUserData::_playerName;
      skin = LocalUserData::_g07UseBallSkinIdx;
      startX = ballStartGX;
      startY = ballStartGY;
    } else {
      const NPCData& npc = *opponents[next++];
      name = npc._name;
      skin = npc._skinIdx;
      skill = npc._aiLevel;
    }
    _resultBallNames[idx] = name;
    _resultBallSkinIdxs[idx] = skin;
    static const platform::Prefab noModel;
    const platform::Prefab& model = _scene ? _scene->GetPrfbSkinModel(skin) : noModel;
    if (_balls[idx]) _balls[idx]->Init(idx, startX + 0.5f, static_cast<float>(startY), model, isPlayer, skill);
    const int slot = _nameMarkerPris[idx];
    _textBallNames[slot] = name;
    _hudNamesDirty = true;
    _imageBallNameFrameColors[slot] = isPlayer ? PLAYER_FRAME_COLOR : CPU_FRAME_COLOR;
  }
}

void Game07Manager::CratTowerObject() {
  _waitingBlocks.clear();
  _nextWaitingBlock = 0;
  static const platform::Prefab noModel;
  const platform::Prefab& blockModel = _scene ? _scene->GetPrfbSkinModel(LocalUserData::_g07UseBlockSkinIdx) : noModel;
  for (int gy = 0; gy < _stageFloorMax; ++gy) {
    for (int gx = 0; gx < CELL_SIZE_X; ++gx) {
      const int bt = _terrain.GetCell(gx, gy);
      if (IsSolid(bt)) {
        platform::GameObject* obj = blockModel.Instantiate(_trBlockBase);
        if (!obj) continue;
        Game07StageBlock* block = obj->AddComponent<Game07StageBlock>();
        // Rows go from the bottom up, and along each row by a sixteenth of a row's time: cell (8,
        // 2) falls due 2.5 * BLOCK_ERASE_Y_SCALE after BLOCK_ERASE_TIME_START.
        block->Init(gx, gy, (gx * 0.0625f + gy) * BLOCK_ERASE_Y_SCALE + BLOCK_ERASE_TIME_START);
        block->SetEnabled(false);
        _waitingBlocks.emplace_back(block);
      } else if (bt >= static_cast<int>(CellType::Item)) {
        const platform::Prefab& prfb = bt == static_cast<int>(CellType::Jump)   ? _prfbItemJump
                                       : bt == static_cast<int>(CellType::Coin) ? _prfbItemCoin
                                                                                : _prfbItemScratch;
        platform::GameObject* obj = prfb.Instantiate(_trBlockBase);
        if (Game07StageItem* item = obj ? obj->GetComponent<Game07StageItem>() : nullptr) item->Init(gx, gy);
      }
    }
  }
  // Made row by row, so already in the order of their moments; ties keep that order.
  std::stable_sort(_waitingBlocks.begin(), _waitingBlocks.end(),
                   [](const auto& a, const auto& b) { return a.get()->endTime() < b.get()->endTime(); });
}

// What each waiting block's own tick would see this frame: the clock has reached its moment.
// Woken in the late ticks, it wobbles from the next frame on, as a polling block would.
void Game07Manager::WakeDueBlocks() {
  // The list is sorted by moment, so the scan can stop at the first block not yet due, and the
  // index only moves forward during a race. A block that no longer exists reads as null and is
  // stepped over.
  while (_nextWaitingBlock < _waitingBlocks.size()) {
    Game07StageBlock* b = _waitingBlocks[_nextWaitingBlock].get();
    if (b && b->endTime() > _blockDownTimer) break;
    ++_nextWaitingBlock;
    if (b) b->Wake();
  }
}

// Leaves state 21, so it runs once a race. The goal bonus is added to what was gathered on the
// way, with the tower index clamped to the tables; a miss adds nothing.
void Game07Manager::EndRace() {
  Game07StageBall* p = _balls[_playerBallIdx];
  if (p->IsGoal()) {
    const int t = std::clamp(Game07Scene::stageIdx(), 0, STAGE_MAX - 1);
    _playGetExp += _clearBonusExps[t];
    _playGetCoin += _clearBonusCoins[t];
    _move = 22;
  } else {
    _move = 23;
  }
  _step = 0;
  for (Game07StageBall* b : _balls)
    if (b) b->EndPlay();
  if (_touchSensor) _touchSensor->MoveEnd();
  UpdateWinStreak();
}

void Game07Manager::UpdateWinStreak() {
  const int rank = _balls[_playerBallIdx]->rankNow();
  // Must come before _g07LastRank is overwritten: the streak needs the rank of the race before
  // this one.
  LocalUserData::_g07ConVic = CalcConVic(LocalUserData::_g07LastRank, rank, LocalUserData::_g07ConVic);
  LocalUserData::_g07LastRank = rank;
  LocalUserData::SaveG07LastRankConVic();
  LocalUserData::ExecSave();
}

void Game07Manager::DestroyRaceObjects() {
  _waitingBlocks.clear();
  _nextWaitingBlock = 0;
  for (platform::Transform* child : _trBlockBase->children()) platform::Destroy(&child->gameObject());
  for (Game07StageBall* b : _balls)
    if (b) b->EraseModel();
}

// Fills _rankBuf place by place: a ball with a fixed place gets that one, and the others go to the
// highest racing ball not yet used, the lower index first when level. With ball 4 fixed at 1 and
// balls 0 to 3 on rows 5, 9, 9, 3, the order is 4, 1, 2, 0, 3 and the ranks read 1, 2, 2, 4, 5.
void Game07Manager::UpdateAllBallRank() {
  std::array<bool, BALL_MAX> used{};
  for (int i = 0; i < BALL_MAX; ++i) {
    int found = -1;
    int best = -101;
    for (int j = 0; j < BALL_MAX; ++j) {
      const Game07StageBall* b = _balls[j];
      if (!b) continue;
      if (b->rankFix() != 0) {
        if (b->rankFix() == i + 1) {
          found = j;
          break;
        }
      } else if (!used[j] && b->rankCellY() > best) {
        best = b->rankCellY();
        found = j;
      }
    }
    if (found >= 0) {
      _rankBuf[i] = found;
      used[found] = true;
    }
  }
  // Racing balls level on one row share the better place.
  for (int i = 0; i < BALL_MAX; ++i) {
    Game07StageBall* b = _balls[_rankBuf[i]];
    if (!b || b->rankFix() != 0) continue;
    // Goes from the top down, so the ball ahead already has its final place and a tie carries on:
    // three level balls from place 2 all get 2.
    b->SetRankNow(i + 1);
    if (i >= 1) {
      const Game07StageBall* a = _balls[_rankBuf[i - 1]];
      if (a && a->rankFix() == 0 && a->rankCellY() == b->rankCellY() && a->rankNow() < b->rankNow())
        b->SetRankNow(a->rankNow());
    }
  }
}

// Gives the row of the racing ball exactly one place ahead. -1 means the ball leads, its own place
// is fixed, or no racing ball holds that place.
int Game07Manager::GetHigherRankCellY(int ballIdx) const {
  const Game07StageBall* me = _balls[ballIdx];
  if (!me || me->rankFix() != 0 || me->rankNow() == 1) return -1;
  for (const Game07StageBall* b : _balls)
    if (b && b->rankFix() == 0 && b->rankNow() == me->rankNow() - 1) return b->rankCellY();
  return -1;
}

void Game07Manager::AddPlayGetExp(int exp) {
  _playGetExp += exp;
  // The highest threshold reached picks the popup: 250 gives 2, while 40 gives none and leaves an
  // earlier popup running.
  const int popup = exp >= 500 ? 4 : exp >= 300 ? 3 : exp >= 200 ? 2 : exp >= 100 ? 1 : exp >= 50 ? 0 : -1;
  if (popup >= 0) {
    _jumpExpPopupIdx = popup;
    _dispJumpExpTimer = TEXT_JUMP_EXP_TIME;
  }
  // Any gain ends the tutorial at this step, even one too small for a popup. The flag is saved at
  // once, so later races start with the step at -1.
  if (_tutoStep == 1) {
    _tutoText = TUTO_TEXT2;
    _isTutoTextShown = true;
    _tutoStep = -1;
    _tutoTimer = TUTO_END_TIME;
    LocalUserData::_g07LookTutoFlag = true;
    LocalUserData::SaveG07LookTutoFlag();
    LocalUserData::ExecSave();
  }
}

void Game07Manager::OnSuccessTimingJump() {
  if (_tutoStep == 0) {
    _tutoText = TUTO_TEXT1;
    _isTutoTextShown = true;
    _tutoStep = 1;
  }
}

bool Game07Manager::AddCratJumpItem(int ix, int iy) {
  const int bt = _terrain.GetCell(ix, iy);
  if (IsSolid(bt) || _terrain.IsCellItem(ix, iy)) return false;
  // Whole-number halves on both sides of the cell: a size of 4 would check -2 to 2, five cells,
  // for another jump item.
  const int hx = JUMP_ITEM_CHK_SIZE_X / 2, hy = JUMP_ITEM_CHK_SIZE_Y / 2;
  for (int y = iy - hy; y <= iy + hy; ++y)
    for (int x = ix - hx; x <= ix + hx; ++x)
      if (_terrain.GetCell(x, y) == static_cast<int>(CellType::Jump)) return false;
  _terrain.SetCell(ix, iy, static_cast<int>(CellType::Jump));
  platform::GameObject* obj = _prfbItemJump.Instantiate(_trBlockBase);
  if (Game07StageItem* item = obj ? obj->GetComponent<Game07StageItem>() : nullptr) item->Init(ix, iy);
  return true;
}

// Finds a world position on the tower's top for each ball. The opponents stand on a ring at 60,
// 120, 180 and 240 degrees on from the goal's angle, which leaves the goal's own direction free.
void Game07Manager::CalcGoalTgtPoss() {
  const float h = static_cast<float>(_stageFloorMax);
  const float goalAng = CalcVrtlPosX2TowerAng(_terrain.GetGoalVtrlX() + 0.5f);
  // Half the radius of a circle 16 units round: 16 / (2 * PI) is 8 / PI, and half of that is about
  // 1.27.
  constexpr float GOAL_RADIUS = 4.0f / platform::PI;
  for (int i = 0, k = 0; i < BALL_MAX; ++i) {
    Vec3 local(0.0f, h, 0.0f);  // the player's ball: the centre of the top
    if (i != _playerBallIdx) {
      const float ang = (goalAng + 60.0f * ++k) * platform::DEG2RAD;
      local = Vec3(std::cos(ang) * GOAL_RADIUS, h, std::sin(ang) * GOAL_RADIUS);
    }
    _goalTgtPoses[i] = transform().TransformPoint(local);
  }
}

}  // namespace Game07SceneGroup
