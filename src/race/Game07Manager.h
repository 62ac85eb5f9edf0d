#pragma once
// Runs one race from set-up to clean-up as a frame-stepped state machine: seeds the generator,
// builds the tower, picks the player's ball and the four opponents, counts down, ranks the balls
// while they race, collects the player's experience and coins, drives the tutorial, and stops
// when the player's ball reaches the goal or falls; then pays the race out on its result screens
// and the scratch card (Game07ManagerResult.cpp). One live instance, in the game scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/core/Core.h"
#include "race/Game07Terrain.h"

namespace platform {
class Button;
class Camera;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
struct Sprite;
}  // namespace platform
#include "shell/SingletonBehaviour.h"

namespace Game07SceneGroup {

class Game07ResultEfctMng;
class Game07ResultPlayerFrame;
class Game07Scene;
class Game07ScratchSelBtn;
class Game07StageBall;
class Game07StageBlock;
class TouchSensor;

class Game07Manager : public CommonSceneGroup::SingletonBehaviour<Game07Manager> {
 public:
  static constexpr int STAGE_MAX = catalogue::STAGE_MAX;
  static constexpr int FLOOR0 = 50, FLOOR1 = 75, FLOOR2 = 100, FLOOR3 = 125, FLOOR4 = 150;
  static constexpr int BALL_MAX = 5;
  static constexpr int CELL_SIZE_X = 16;
  static constexpr float START_DRCT_TIME = 3.0f;  // s, start countdown
  static constexpr float TEXT_JUMP_EXP_TIME = 1.75f;
  static constexpr const char* TUTO_TEXT0 = "Tap when your ball bounces.";
  static constexpr const char* TUTO_TEXT1 = "Swipe left to move.";
  static constexpr const char* TUTO_TEXT2 = "OK! Go for it!";
  // Tower projection and camera.
  static constexpr float TOWER_RADIUS = 8.0f / platform::PI;  // one cell is a unit square on the surface
  static constexpr float CAMERA_OFS_R = 7.0f;
  static constexpr float CAMERA_OFS_Y0 = 3.4f;
  static constexpr float CAMERA_OFS_Y1 = 1.0f;
  static constexpr float CLEAR_CAMERA_OFS_Y = 0.0f;
  static constexpr float CLEAR_DRCT_TIME = 5.1f;  // s, clear direction
  static constexpr float CLEAR_TOWER_PTCL_START_TIME = 1.5f;
  static constexpr float CLEAR_TOWER_PTCL_TIME = 3.0f;
  static constexpr float CLEAR_TOWER_PTCL_MOVE_ANG = 360.0f;
  static constexpr float MARKER_MAP_START_OFS = 22.0f;   // reference px, marker y at floor 0
  static constexpr float MARKER_MAP_MOVE_LEN = 1006.0f;  // reference px from floor 0 to the top
  static constexpr float UI_BASE_RES_X = static_cast<float>(platform::REFERENCE_SCREEN_WIDTH);
  static constexpr float UI_BASE_RES_Y = static_cast<float>(platform::REFERENCE_SCREEN_HEIGHT);
  static constexpr float MISS_DRCT_TIME = 2.0f;  // s, miss direction
  // Crumbling tower.
  static constexpr float BLOCK_ERASE_TIME_START = 5.0f;  // s of race clock before row 0 wobbles
  static constexpr float BLOCK_ERASE_Y_SCALE = 3.0f;     // s of race clock per row
  static constexpr int JUMP_ITEM_CHK_SIZE_X = 5, JUMP_ITEM_CHK_SIZE_Y = 5;
  // The result and the scratch card.
  static constexpr int SCRT_SELECT_MAX = 9;             // prizes on a card
  static constexpr int REVIEW_RANK_MIN = 3;             // the store-review prompt waits for this rank
  static constexpr int REWARD_AD_COIN_RATE = 5;         // the reward video multiplies the coins by this
  static constexpr float BTN_DELAY_TIME = 3.0f;         // s before "No thanks" joins an offer
  static constexpr float OPEN_STAGE_POPUP_TIME = 3.0f;  // s the new-tower popup stays up
  static constexpr float SCRT_SEAL_OPEN_TIME = 1.0f;    // s from a seal's tap to its prize
  static constexpr float SCRT_WND_START_Y = -1800.0f;   // the card slides up from here...
  static constexpr float SCRT_WND_MOVE_Y = 1922.0f;     // ...by this, in one second
  static constexpr const char* EVENT_TOKEN_OPEN_STAGE = "qa7tzm";
  static constexpr const char* EVENT_TOKEN_RANK_UP = "w3kbfx";
  // The indices the result's and the card's buttons report (Game07Scene::_onClickButtonIdx).
  // A state that waits takes 0 as its first button (reward, review), NOT_NOW on the review, the
  // seals 0-8, ITEM for the card's video button, and any other value of 9 or more to go on.
  static constexpr int BTN_IDX_REWARD = 0;
  static constexpr int BTN_IDX_REVIEW = 0;
  static constexpr int BTN_IDX_NOT_NOW = 1;
  static constexpr int BTN_IDX_NO_THANKS = 10;
  static constexpr int BTN_IDX_NEXT = 11;
  static constexpr int BTN_IDX_SCRATCH = 12;
  static constexpr int BTN_IDX_ITEM = 100;
  static const std::array<const char*, BALL_MAX> _strOrdinals;
  // A card's prizes before shuffling: v > 0 coins, v < 0 experience (-v raw), 0 the top-prize skin.
  static const std::array<int, SCRT_SELECT_MAX> _scrtSelectTblBase;
  // The skins that can be a card's top prize: ball skins 9-17 and block skins 27-35.
  static const std::array<int, 18> _scrtBigWinSkinItemIdxs;

  class NPCData {
   public:
    NPCData(const char* name, int skinIdx, int aiLevel) : _name(name), _skinIdx(skinIdx), _aiLevel(aiLevel) {}
    const char* _name;
    int _skinIdx;
    int _aiLevel;
  };

  // The live instance (SingletonBehaviour::Instance, kept out of line for the race's many callers).
  static Game07Manager* Get();

  // --- Called by the game scene ---
  void StartPlay() { _move = 1; }
  // What the race is doing, for everyone outside it (the scene, its HUD, the tools): ask these,
  // never the state number.
  bool IsPlayEnd() const { return _move == 0; }
  // The race is being set up, counted down or run (states 10-21); blocks and items animate only then.
  bool IsMoveGame() const { return _move >= 10 && _move <= 21; }
  // The start countdown (state 12): the HUD is up, the tower base grows, the camera flies in, and
  // timer() counts the 3 s down.
  bool IsCountdown() const { return _move == 12; }
  // The race runs (state 21): the balls are steered and the tower crumbles.
  bool IsRacing() const { return _move == 21; }
  // From the start signal until the race's objects are gone (state 20 on): the balls have been
  // racing, so their places and rows mean something.
  bool IsRaceStarted() const { return _move >= 20; }
  // The player's ball has finished or fallen and the play is not counted yet: the clear or miss
  // direction, then the result, reward and scratch-card screens (states 22-49, 100-102).
  bool IsResult() const { return (_move >= 22 && _move < 50) || _move >= 100; }
  // What the result waits for, for the players and tools outside it (each true only while its
  // state takes a button): the store-review prompt (state 102), the reward-video offer (33), the
  // scratch offer (36), a tap on the card (42: a seal, the item button, no thanks or next), the
  // notice of a skin won on the card (43).
  bool IsReviewDlgWait() const { return _move == 102 && _step == 1; }
  bool IsRewardOfferWait() const { return _move == 33 && _step == 1; }
  bool IsScratchOfferWait() const { return _move == 36 && _step == 1; }
  bool IsScratchCardWait() const { return _move == 42 && _step == 0; }
  // A skin won on the card is announced: the scene's new-skin notice is up until its OK (43).
  bool IsSkinNoticeWait() const { return _move == 43 && _step == 1; }
  // A count-up of the experience (state 100) or the coins (101) is flying.
  bool IsCountUp() const { return _move == 100 || _move == 101; }
  // Seals opened on this card, and the prize behind seal i (v > 0 coins, v < 0 raw experience,
  // 0 the top-prize skin scrtBigWinSkinItemIdx()).
  int scrtSelectCount() const { return _scrtSelectCount; }
  int scrtSelect(int i) const { return _scrtSelectTbl[static_cast<size_t>(i)]; }
  int scrtBigWinSkinItemIdx() const { return _scrtBigWinSkinItemIdx; }
  // The ordinal suffix of place 1-5 ("st", "nd", "rd", "th"); "" outside.
  static const char* GetOrdinal(int place);
  // The top-prize skins the player does not own, in table order; the card's top prize is drawn
  // from them (none left: the card keeps its 100 coins).
  static std::vector<int> ListBigWinSkinCandidates();
  // The clear direction (state 22): the camera orbits the top of the tower.
  bool IsClearDrct() const { return _move == 22; }
  // The miss direction (state 23).
  bool IsMissDrct() const { return _move == 23; }
  static int GetFloorMax(int stageIdx);
  // The start cells InitBall uses: the player's is the first standing cell from row 8 up (columns
  // 0-15 in each row); the computer balls' is the nearest standing cell at or below that row in
  // the columns to its left, its x left unwrapped (it may be negative).
  static void SearchBallStartCells(const Game07Terrain& terrain, int floorMax, int& playerGX, int& playerGY, int& cpuGX,
                                   int& cpuGY);

  // --- Called by the balls ---
  int GetUpdateGoalRank() { return _goalRank++; }
  int GetUpdateFallRank() { return _fallRank--; }
  void UpdateAllBallRank();
  // _rankCellY of the still-racing ball ranked directly ahead of ball ballIdx; -1 when it leads,
  // is finished, or there is none.
  int GetHigherRankCellY(int ballIdx) const;
  // Raw experience (shown divided by 10); shows the popup for 50 or more.
  void AddPlayGetExp(int exp);
  void AddPlayGetCoin(int coin) { _playGetCoin += coin; }
  void OnSuccessTimingJump();
  // World position of ball ballIdx's place at the top of the tower.
  platform::Vec3 GetGoalTgtPos(int ballIdx) const { return _goalTgtPoses[ballIdx]; }
  // Puts a catch-up jump item on (ix, iy) unless the cell is solid or holds a pick-up, or another
  // jump item lies within two columns and two rows. Returns whether it did.
  bool AddCratJumpItem(int ix, int iy);

  // --- Tower projection ---
  // Tower angle in degrees of virtual x: x * 22.5 - 90.
  static float CalcVrtlPosX2TowerAng(float x);
  // The inverse, wrapped into [0, 16).
  static float CalcVrtlTowerAng2PosX(float ang);
  void CalcGoalTgtPoss();
  // Moves the race camera to virtual (posX, posY) at distance len from the axis, looking at a world point.
  void CtrlCamera(float posX, float posY, float len, float lookX, float lookY, float lookZ);
  // Name labels, height markers and the place icon.
  void UpdateGameLayer();
  // Screen-fit factors of viewport points to the 1080 x 1920 reference canvas (centre origin).
  void CalcBallTransFactors(int screenW, int screenH);
  // Anchored y of a height marker for a ball at height posY on a tower of floorMax floors.
  static float CalcMarkerPosY(float posY, int floorMax);

  // --- Read-only properties ---
  int stageFloorMax() const { return _stageFloorMax; }
  Game07Terrain& terrain() { return _terrain; }
  const Game07Terrain& terrain() const { return _terrain; }
  TouchSensor* touchSensor() const { return _touchSensor; }
  // The race clock (s) that drives the crumbling: advanced only while the race runs.
  static float blockDownTimer() { return _blockDownTimer; }
  // The state number itself, for the race's own tests; everyone else asks the questions above.
  int move() const { return _move; }
  // s left of the start countdown (the countdown layer shows it).
  float timer() const { return _timer; }
  int playerBallIdx() const { return _playerBallIdx; }
  int playGetExp() const { return _playGetExp; }
  int playGetCoin() const { return _playGetCoin; }
  Game07StageBall* ball(int idx) const { return _balls[idx]; }
  const std::string& ballName(int idx) const { return _resultBallNames[idx]; }
  int nameMarkerPri(int idx) const { return _nameMarkerPris[idx]; }
  const std::string& nameLabelText(int slot) const { return _textBallNames[slot]; }
  platform::Color nameLabelColor(int slot) const { return _imageBallNameFrameColors[slot]; }
  int rankBuf(int place) const { return _rankBuf[place]; }
  // Next place for a ball reaching the goal (places below it were given at the goal) and for a
  // ball falling (places above it were given to fallen balls).
  int goalRank() const { return _goalRank; }
  int fallRank() const { return _fallRank; }
  int tutoStep() const { return _tutoStep; }
  const std::string& tutoText() const { return _tutoText; }
  bool isTutoTextShown() const { return _isTutoTextShown; }
  // Which popup picture (0-4) shows, or -1 when the popup is hidden.
  int jumpExpPopupIdx() const { return _jumpExpPopupIdx; }
  Game07Scene* scene() const { return _scene; }
  platform::Transform* trBlockBase() const { return _trBlockBase; }
  float cameraDelayPosY() const { return _cameraDelayPosY; }
  platform::Vec3 lastCameraPos() const { return _lastCameraPos; }
  platform::Vec3 lastLookAt() const { return _lastLookAt; }
  float clearCameraTimer() const { return _clearCameraTimer; }
  float clearTowerPtclTimer() const { return _clearTowerPtclTimer; }
  platform::Vec2 ballTransPosScale() const { return {_ballTransPosScaleX, _ballTransPosScaleY}; }
  platform::Vec2 ballTransOfs() const { return {_ballTransOfsX, _ballTransOfsY}; }
  int playerRankNowOld() const { return _playerRankNowOld; }

  // Replays and tests: when set, a race is seeded with this value instead of the clock.
  static inline bool _useFixedSeed = false;
  static inline uint32_t _fixedSeed = 0;
  // The clock seed of a race started at `now` (local time).
  static uint32_t CalcClockSeed(const platform::DateTime& now);
  // The win streak after a race: it grows (up to 11) only when this race and the last were won.
  static int CalcConVic(int lastRank, int rankNow, int conVic);

  // --- Wired by the scene before the manager is created ---
  platform::Prefab _prfbBall;         // ball object template (a Game07StageBall on it)
  platform::Prefab _prfbItemScratch;  // item templates (a Game07StageItem kind on each)
  platform::Prefab _prfbItemCoin;
  platform::Prefab _prfbItemJump;
  platform::Transform* _trBlockBase = nullptr;  // parent of the race's block and item objects
  TouchSensor* _touchSensor = nullptr;
  // Presentation, wired by the screen scene; all may stay null (headless races draw nothing).
  platform::Camera* _camera = nullptr;
  platform::GameObject* _gobjGameLayer = nullptr;
  platform::GameObject* _gobjStartLayer = nullptr;
  platform::GameObject* _gobjCameraScreenEfct = nullptr;
  std::array<platform::Image*, BALL_MAX> _imageBallNameFrames{};
  std::array<platform::Text*, BALL_MAX> _textBallNameLabels{};
  std::array<platform::RectTransform*, BALL_MAX> _rtMarkers{};
  std::array<platform::Image*, BALL_MAX> _imageMarkers{};
  platform::Image* _imagePlayerRank = nullptr;
  std::array<std::shared_ptr<platform::Sprite>, BALL_MAX> _sprPlayerRanks{};
  platform::Image* _imageJumpExp = nullptr;
  std::array<std::shared_ptr<platform::Sprite>, 5> _sprJumpExps{};
  platform::Text* _textTuto = nullptr;
  std::array<platform::ParticleSystem*, 2> _psClearTowers{};
  // The reward count-ups (flying experience and coin icons) over the title's counters.
  Game07ResultEfctMng* _resultEfctMng = nullptr;
  // The result window, the new-tower popup (a UIPopupCtrl on it), the scratch card and the
  // store-review prompt. Without them (a headless race) the states run the same on nothing.
  platform::GameObject* _gobjResultLayer = nullptr;
  platform::GameObject* _gobjOpenStageLayer = nullptr;
  platform::Image* _imageOpenStageTower = nullptr;
  platform::GameObject* _gobjScratchLayer = nullptr;
  platform::GameObject* _gobjReviewDlgLayer = nullptr;
  platform::GameObject* _gobjRsltRankWnd = nullptr;  // the place panel for places 2-5
  platform::GameObject* _gobjRsltRank1st = nullptr;  // and for first place
  platform::Text* _textRsltRank = nullptr;
  platform::Text* _textRsltOrdinal = nullptr;
  std::array<Game07ResultPlayerFrame*, BALL_MAX> _resultPlayerFrames{};
  std::shared_ptr<platform::Sprite> _sprResultPlayerFramePlayer, _sprResultPlayerFrameNonPlayer;
  platform::Text* _textRsltGetCoin = nullptr;
  platform::Text* _textRsltGetExp = nullptr;
  platform::GameObject* _gobjRsltRewardBtn = nullptr;
  platform::GameObject* _gobjRsltNoThanksBtn = nullptr;
  platform::GameObject* _gobjRsltScratchBtn = nullptr;
  std::array<platform::Image*, 3> _imageScrtScratchItems{};
  std::shared_ptr<platform::Sprite> _sprScrtScratchItemOn, _sprScrtScratchItemOff;
  platform::Button* _btnScrtItem = nullptr;
  platform::Button* _btnScrtNoThanks = nullptr;
  platform::GameObject* _gobjScrtNextBtn = nullptr;
  Game07ScratchSelBtn* _scrtSelBtnBigWin = nullptr;
  std::array<Game07ScratchSelBtn*, SCRT_SELECT_MAX> _scrtSelBtns{};
  std::shared_ptr<platform::Sprite> _sprScrtOpenCoin, _sprScrtOpenExp;
  std::array<std::shared_ptr<platform::Sprite>, 2> _sprScrtBtnSeals{}, _sprScrtPeelOffSeals{};
  platform::Transform* _transScrtSelectWnd = nullptr;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnTick() override;
  void OnLateTick() override;

 private:
  friend class Game07ManagerProbe;  // presentation tests drive the camera steps directly
  friend class Game07ResultProbe;   // result tests end a race with the places they need
  void SetupRace();
  void InitBall(int& ballStartGX, int& ballStartGY);
  void CratTowerObject();
  void EndRace();
  void UpdateWinStreak();
  void DestroyRaceObjects();
  void WakeDueBlocks();
  void PrepareCameraFlyIn();
  void CtrlCameraFlyIn(float a);
  void CtrlCameraFollow();
  void StartClearCamera();
  void CtrlClearCamera();
  void SyncHudLayers();
  // The result and scratch-card states (22, 23, 30-49, 100-102; Game07ManagerResult.cpp). Returns
  // whether the next state runs at once, in this tick.
  bool TickResult(float dt);
  void TickClearDrct(float dt);
  void TickMissDrct(float dt);
  bool TickReviewDlg();
  void SetupResult();
  void TickExpCountUp();
  void TickCoinCountUp();
  void TickOpenStage(int moveAfter);
  void TickRewardOffer(float dt);
  // A rewarded video's two steps: step 0 starts it, then true once it has ended, with whether it
  // paid (no advert manager, or no video to show, ends at once without).
  bool PollRewardVideo(bool* rewarded);
  void TickRewardVideo();
  void SetupScratchCard();
  void TickScratchSlideIn(float dt);
  void ReadyScratchCard();
  void TickScratchTap(float dt);
  void TickScratchSkinWon();
  void TickScratchItemVideo();
  void CountDownNoThanks(float dt, platform::GameObject* noThanks);
  void UpdateScrtScratchItems();
  void SetScrtButtonsIntrct(bool b);
  void GoTo(int move, int step = 0);

  static const int _stageFloorMaxs[STAGE_MAX];
  static const int _clearBonusExps[STAGE_MAX];
  static const int _clearBonusCoins[STAGE_MAX];
  static const std::array<std::vector<NPCData>, 5> _npcData;
  static const int _npcEntryTbl[12][4];
  static inline float _blockDownTimer = 0.0f;

  int _stageFloorMax = FLOOR0;
  Game07Scene* _scene = nullptr;
  Game07Terrain _terrain;
  std::array<Game07StageBall*, BALL_MAX> _balls{};
  // The race's blocks wait switched off, in the order of their moments on the race clock; the
  // manager wakes each as its moment comes (a tower's worth of polling ticks saved every frame).
  std::vector<platform::Ref<Game07StageBlock>> _waitingBlocks;
  size_t _nextWaitingBlock = 0;
  int _playerBallIdx = 0;
  std::array<int, BALL_MAX> _nameMarkerPris{};
  int _goalRank = 1;
  int _fallRank = 5;
  std::array<int, BALL_MAX> _rankBuf{0, 1, 2, 3, 4};
  int _playerRankNowOld = -1;
  float _dispJumpExpTimer = 0.0f;
  int _jumpExpPopupIdx = -1;
  int _playGetExp = 0;
  int _playGetCoin = 0;
  std::string _tutoText;
  bool _isTutoTextShown = false;
  int _tutoStep = -1;
  float _tutoTimer = 0.0f;
  int _move = 0;
  int _moveNext = 0;
  int _step = 0;
  float _timer = 0.0f;
  std::array<platform::Vec3, BALL_MAX> _goalTgtPoses{};
  std::array<std::string, BALL_MAX> _resultBallNames;
  std::array<int, BALL_MAX> _resultBallSkinIdxs{};
  // Name label of each slot (the player's ball uses slot 4): its text and frame colour, for the HUD.
  std::array<std::string, BALL_MAX> _textBallNames;
  std::array<platform::Color, BALL_MAX> _imageBallNameFrameColors{};
  float _cameraDelayPosY = 0.0f;
  std::array<platform::RectTransform*, BALL_MAX> _rtBallNames{};
  float _ballTransPosScaleX = 1.0f, _ballTransPosScaleY = 1.0f;
  float _ballTransOfsX = -540.0f, _ballTransOfsY = -960.0f;
  platform::Vec3 _lastCameraPos{0, 0, 0}, _lastLookAt{0, 0, 0};
  platform::Vec3 _cameraStartVrtlPos{0, 0, 0}, _cameraStartVrtlLook{0, 0, 0};
  platform::Vec3 _cameraEndVrtlPos{0, 0, 0}, _cameraEndVrtlLook{0, 0, 0};
  float _clearCameraTimer = 0.0f;
  float _clearPtclSysAng = 0.0f;
  float _clearTowerPtclTimer = 0.0f;
  bool _hudNamesDirty = false;
  // The result and the scratch card.
  int _openStageIdxMaxOld = 0;  // highest open tower already announced
  int _rankOld = 0;             // the rank before an experience count-up
  int _scrtBigWinSkinItemIdx = -1;
  std::array<int, SCRT_SELECT_MAX> _scrtSelectTbl{};
  int _scrtSelectCount = 0;
  int _scrtOpenIdx = -1;  // the seal being opened
  float _btnDelaySetTimer = 0.0f;
};

}  // namespace Game07SceneGroup
