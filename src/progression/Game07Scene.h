#pragma once
// The game scene's controller ("Game07Scene"): the title with its five towers side by side in 3D,
// the tower select (a paged list that moves the camera from tower to tower), the rank and
// experience display, the quit dialog, and the hand-over to the race manager for a race and back.
// The skin collection (states 20-25) and the options (30-32) are further states of the same
// machine. It also answers what a race needs of the scene: the selected tower, the rank, the
// skin models and the scratch-item counter. Its states (_move) are listed beside its frame tick,
// in Game07Scene.cpp.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetCatalogue.h"
#include "platform/core/Core.h"
#include "progression/Game07RankExp.h"
#include "shell/BaseScene.h"

namespace platform {
class Button;
class Camera;
class Image;
class InputField;
class Material;
class RectTransform;
class Text;
struct Sprite;
}  // namespace platform
namespace KeyFocusRingGroup {
class KeyFocusRing;
}
namespace RepeaterGroup {
class ScaleRepeater;
}
namespace SnapScrollRectGroup {
class SnapScrollRect;
}

namespace Game07SceneGroup {

class Game07Manager;
class Game07ResultEfctMng;
class Game07SkinSelBtn;

// Points needed to win each skin with the point draws of pages 2 and 4; 0 for every other skin.
// Each of the two pages needs 27 points in all.
inline constexpr std::array<int, catalogue::SKIN_MAX> SKIN_SEL_POINT_MAXS = {
    0, 0, 0, 0, 0, 0, 0, 0, 0,  // page 0: coin draw
    0, 0, 0, 0, 0, 0, 0, 0, 0,  // page 1: scratch card
    1, 3, 5, 4, 6, 2, 2, 1, 3,  // page 2: point draw
    0, 0, 0, 0, 0, 0, 0, 0, 0,  // page 3: scratch card
    4, 2, 3, 2, 5, 1, 6, 3, 1,  // page 4: point draw
};
// The save slot (LocalUserData::_g07SkinUsePoints) of each point skin: the k-th skin, in index
// order, that needs points has slot k (skins 18-26 slots 0-8, 36-44 slots 9-17); 0 for the others.
inline constexpr std::array<int, catalogue::SKIN_MAX> SKIN_SEL_POINT_SAVE_IDX = [] {
  std::array<int, catalogue::SKIN_MAX> slots{};
  for (int i = 0, k = 0; i < catalogue::SKIN_MAX; ++i)
    if (SKIN_SEL_POINT_MAXS[static_cast<size_t>(i)] > 0) slots[static_cast<size_t>(i)] = k++;
  return slots;
}();

class Game07Scene : public CommonSceneGroup::BaseScene {
 public:
  static constexpr int STAGE_MAX = catalogue::STAGE_MAX;
  static constexpr int SKIN_MAX = catalogue::SKIN_MAX;
  static constexpr int SCRATCH_ITEM_MAX = 3;
  static constexpr float CAMERA_POS_Z_OFS = 14.546479f;  // camera to tower axis on the title
  static constexpr float TOWER_MODEL_HEIGHT = 4.09f;     // the title tower models' own height
  // Of the play button's tower position: it is live this close to a whole page.
  static constexpr float PLAY_INTRCT_PRM_RANGE = 0.1f;
  // The skin index space: ball skins 0-26, block skins 27-44, nine to a page (page = index / 9).
  static constexpr int SKIN_BALL_IDX_START = 0;
  static constexpr int SKIN_BALL_MAX = catalogue::SKIN_BALL_MAX;
  static constexpr int SKIN_BLOCK_IDX_START = SKIN_BALL_MAX;
  static constexpr int SKIN_BLOCK_MAX = SKIN_MAX - SKIN_BALL_MAX;
  static constexpr int SKIN_PAGE_ITEM_MAX = 9;
  static constexpr int SKIN_PAGE_MAX = SKIN_MAX / SKIN_PAGE_ITEM_MAX;
  static constexpr const std::array<int, SKIN_MAX>& _skinSelPointMaxs = SKIN_SEL_POINT_MAXS;
  static constexpr const std::array<int, SKIN_MAX>& _skinSelPointSaveIdx = SKIN_SEL_POINT_SAVE_IDX;
  // Where the skin cells stand on their page (canvas units from the page's left middle): three
  // columns from x = 156 and three rows from y = 378, row by row.
  static constexpr float SKIN_SEL_BTN_X = 156.0f, SKIN_SEL_BTN_PITCH_X = 244.0f;
  static constexpr float SKIN_SEL_BTN_Y = 378.0f, SKIN_SEL_BTN_PITCH_Y = 308.0f;
  // The skin pages' controls are live this close to a whole page.
  static constexpr float SKIN_INTRCT_PRM_RANGE = 0.1f;
  // The attribution event of a newly won skin.
  static constexpr const char* NEW_GET_SKIN_EVENT_TOKEN = "h5rduy";
  // The skin draws and the hourly advert rewards (Game07SceneSkinDraw.cpp).
  static constexpr int SKIN_PAGE0_GET_COIN_RECEIVE = 250;  // coins the page-0 advert gives
  // Price of a page-0 coin draw by the page-0 skins owned (skin 0 is owned from the start, so the
  // eight draws cost 100 to 5000).
  static constexpr std::array<int, 9> _randomGetUseCoins = {0, 100, 150, 250, 500, 750, 1000, 2000, 5000};
  // Price of one point on page 2 or 4 by the points already collected on that page (capped at
  // the last entry).
  static constexpr std::array<int, 26> _pointGetUseCoins = {100,  125,  150,  175,  200,  250,  300,  350,  400,
                                                            450,  500,  600,  700,  800,  900,  1000, 1250, 1500,
                                                            1750, 2000, 2500, 3000, 3500, 4000, 4500, 5000};
  static constexpr int SKIN_SEL_ROULETTE_MOVE_MAX = 16;  // hops of the draw's highlight
  static constexpr float SKIN_SEL_RESULT_TIME = 1.0f;    // s the result is held before the notice
  // How long an advert action waits after use; also the longest it can ever wait (a clock set
  // back cannot hold it longer).
  static constexpr platform::TimeSpan SKIN_SEL_AD_COOL_TIME = platform::TimeSpan::FromHours(1);
  // The clock of the cool times (the instant now, in UTC); tests set their own.
  static inline platform::DateTime (*_utcNow)() = &platform::DateTime::UtcNow;

  // The live controller, or null (with "...is nothing" logged) when the scene has none.
  static Game07Scene* Instance();

  // --- Shared with the race (static) ---
  // The tower selected, 0-4; races are played on it.
  static int stageIdx() { return _stageIdx; }
  static inline int _stageIdx = 0;
  // The highest open tower, from the rank.
  static int openStageIdxMax() { return _openStageIdxMax; }
  static inline int _openStageIdxMax = 0;
  static constexpr const std::array<int, STAGE_MAX>& _openStageRanks = Game07RankExp::_openStageRanks;
  // The index the last dialog button reported through OnClickButtonIdx; -1 while none has.
  static inline int _onClickButtonIdx = -1;
  // Factor on the player's drag steering; -1 mirrors it (a debug button).
  static inline float _debugMoveScaleX = 1.0f;

  // What the command line asks of this run's first title: open on tower stageIdx (-1: the saved
  // one) and, with race, press Play there at once, locked or not (`shot --race`, the race's
  // screen tests and benchmarks), or open the skin collection on page skinPage (`shot --skins P`).
  // The races of this run wear ball skin ballSkinIdx and block skin blockSkinIdx (-1: the saved
  // ones), owned or not, without saving them (`shot --ball-skin N --block-skin M`). The first title
  // uses it up.
  struct LaunchRequest {
    int stageIdx = -1;
    bool race = false;
    int skinPage = -1;
    int ballSkinIdx = -1;
    int blockSkinIdx = -1;
  };
  static LaunchRequest _launchRequest;

  // --- Rank and experience ---
  int GetRankExp_rank() const { return _rankExp.rank(); }
  int GetRankExp_exp() const { return _rankExp.exp(); }
  // Adds raw experience and refreshes the display; true (with the open-tower limit recomputed)
  // when the rank rose. Saves nothing.
  bool AddExp(int add);
  // Rank and experience into the save data, written but not flushed.
  void SaveRankExp();
  // "RANK " + rank, and the bar filled to exp / the rank's need.
  void UpdateDispRankExp();
  void CalcOpenStageIdxMax();

  // --- Title ---
  // The picture of tower idx (the side pictures; the race shows it when a tower opens).
  std::shared_ptr<platform::Sprite> GetSprStageSelSideTowers(int idx) const;
  // The title's buttons: each acts only in the title's idle state with the list at rest.
  void OnClickButtonTitlePlay();
  void OnClickButtonTitleSkin();
  void OnClickButtonTitleOption();
  // Bound to dialog buttons: stores the button's index for the state waiting on it.
  static void OnClickButtonIdx(int idx) { _onClickButtonIdx = idx; }
  // The page arrows beside the list: in the title's idle state a click pages one tower that way
  // (dir -1 left, +1 right), as a swipe would.
  void OnClickButtonStageSelArrow(int dir);
  // The arrows and the cross-fading side pictures for the list's position.
  void UpdateStageSelArrowAndSideTower();
  // Saves _stageIdx as the selected tower (and flushes) when it differs from the saved one.
  void SaveStageIdxChangeValue();

  // --- Skin collection (Game07SceneSkin.cpp) ---
  // The icon of skin idx (null headless, where there are no pictures, or for an index outside 0-44).
  std::shared_ptr<platform::Sprite> GetSprSkinItemIcon(int idx) const;
  // Shows the notice of newly won skin idx ("NEW BALL UNLOCKED!" / "NEW BLOCK UNLOCKED!") with its
  // sound, and reports the new-skin event. The skin draws and the scratch card then wait until
  // gobjNewGetSkinLayer() is hidden again (its OK, Enter or the back key hide it).
  void OpenNewGetSkinLayer(int idx);
  platform::GameObject* gobjNewGetSkinLayer() const { return _gobjNewGetSkinLayer; }
  void OnClickButtonNewGetSkinClose();
  // A cell asks for skin skinIdx: in the layer's idle state an owned skin that is not in use
  // becomes the ball skin (0-26) or the block skin (27-44), saved and flushed; anything else is
  // ignored.
  void OnClickSkinSelBtn(int skinIdx);
  // The layer's back button: acts in the idle state with the pages at rest.
  void OnClickButtonSkinBack();
  // The page arrows: one page that way (dir -1 left, +1 right), in the idle state.
  void OnClickButtonSkinPageArrow(int dir);
  // The in-use marks, the purchase controls and the scratch items of the layer, then the live state.
  void UpdateSkinLayer();
  // Every frame while the layer is up: the pages in view, the page marks and arrows, and what is
  // live (the back button and the cells of the page at rest, in the idle state). Writes a widget
  // only when its value changes, and looks only at the pages shown.
  void ChangeSkinLayerAllButtonIntrct();
  Game07SkinSelBtn* skinSelBtn(int idx) const;
  // The skin layer waits for the player (state 21).
  bool IsSkinLayerIdle() const { return _move == 21; }
  bool IsSkinPageSelAtRest() const;
  // The skin page nearest to where the page list stands (0-4).
  int SkinPageIdx() const;
  // Cached skin model of skin idx (null when that slot is empty).
  const std::shared_ptr<const platform::Prefab>& prfbSkinModel(int idx) const;
  int SkinModelCacheCount() const;

  // --- Skin draws and advert rewards (Game07SceneSkinDraw.cpp) ---
  // Counts of the skins owned and points collected on pages 0, 2 and 4, and the three prices.
  void UpdateSkinSelPageSkinPointCoin();
  // The page-0 coin draw: one random skin of page 0 not owned yet, for _page0UseCoin coins.
  void OnClickButtonSkinPage0RandomGet();
  // A point for a random skin not owned yet on page pageIdx (2 or 4), for that page's price.
  void OnClickButtonSkinCoin(int pageIdx);
  // The hourly advert action of page pageIdx: 250 coins on page 0, a free point draw on 2 and 4.
  void OnClickButtonSkinGetCoin_Free(int pageIdx);
  // Time until advert action slot (0 page 0, 1 page 2, 2 page 4) is ready again: zero or less
  // when it is, never more than SKIN_SEL_AD_COOL_TIME.
  platform::TimeSpan SkinSelAdCoolTimeRemaining(int slot);
  // "mm:ss" of a remaining cool time (at most "60:00").
  static std::string CoolTimeText(platform::TimeSpan remaining);
  // A draw or an advert runs (states 23-25).
  bool IsSkinDrawRunning() const { return _move >= 23 && _move <= 25; }
  // The cell the draw's highlight stands on, or -1.
  int skinSelRandomSkinIdxHit() const { return _move == 25 ? _skinSelRandomSkinIdxHit : -1; }
  const std::vector<int>& listRandomSkinIdxs() const { return _listRandomSkinIdxs; }
  int page0UseCoin() const { return _page0UseCoin; }
  int page2UseCoin() const { return _page2UseCoin; }
  int page4UseCoin() const { return _page4UseCoin; }
  // The title's skin button pulses: some skin is affordable.
  bool IsSkinSelBtnPulsing() const;

  // --- What the race asks of the scene ---
  // Model template of skin idx (0-44): the packaged model, loaded on first request and kept until
  // the title comes back (the window, `shot`, `run` and `autoplay` alike). Where the scene was
  // built without models (headless races) or one is missing, an empty object named
  // "SkinModel<idx>", so a ball or block still has a model to move.
  const platform::Prefab& GetPrfbSkinModel(int idx);
  // Empties the model cache; UnloadSkinModels also lets the engine release what nothing uses.
  void ClearSkinModelCache() { _prfbSkinModels = {}; }
  void UnloadSkinModels();

  // --- Coins, scratch items, options, the player's name (Game07SceneCoin.cpp, Game07SceneOption.cpp) ---
  static constexpr int COIN_MAX = 999999;
  static constexpr float COIN_FRAME_PADDING = 24.0f;  // canvas units of the coin frame beside its label
  // Coins += add, kept within 0..COIN_MAX, and the counter refreshed. Saves nothing (the caller
  // saves with SaveCoin and flushes). Each arriving coin icon and the debug button call it.
  void AddCoin(int add);
  // Coins -= sub, kept within 0..COIN_MAX (a purchase costing more than is held leaves 0).
  void ConsumeCoin(int sub);
  bool IsConsumeCoin(int need) const;
  // The coins into the save data, written but not flushed.
  void SaveCoin();
  // The label shows the coins; the frame behind it is as wide as the text plus COIN_FRAME_PADDING.
  void UpdateDispCoin();
  int GetScratchItemCount() const;
  // Scratch items += add, kept within 0..3 (more than 3 are lost), the title's icons refreshed.
  // Saves nothing.
  void AddScratchItem(int add);
  // AddScratchItem, then written and flushed: a scratch item picked up in a race (+1), each
  // scratched card (-1), the scratch card's advert (+3), the debug button (+3).
  void AddSaveExecScratchItem(int add);
  bool IsScratchItemFull() const;
  // The first (scratch items held) of `images` show sprOn, the others sprOff; the title's icons,
  // the skin layer's rows and the scratch card's all show the count this way.
  static void UpdateDispScratchItem(const std::array<platform::Image*, SCRATCH_ITEM_MAX>& images,
                                    const std::shared_ptr<platform::Sprite>& sprOn,
                                    const std::shared_ptr<platform::Sprite>& sprOff);
  void UpdateDispScratchItem();
  // The race hides the title's scratch items during the scratch card.
  platform::GameObject* gobjScratchItemLayer() const { return _gobjScratchItemLayer; }
  // The options (states 30-32): each acts only while the options are open (state 31).
  void OnClickButtonOptionBack();
  // Sound on or off: saved and flushed, the master volume set at once; the tap is heard only when
  // the sound comes on.
  void OnClickButtonOptionSound();
  // Vibration on or off: saved and flushed; the vibration manager reads it at each buzz.
  void OnClickButtonOptionVibration();
  // The privacy policy in the web-view layer.
  void OnClickButtonOptionPrivacy();
  // Each switch shows its "on" picture while its flag is set, else its "off" picture.
  void SetOptionButtonSoundLabel();
  void SetOptionButtonVibrationLabel();
  // The end of an edit of the name field: an empty name becomes "Player1"; the name goes back into
  // the field and is saved and flushed.
  void OnEndEditPlayerName(const std::string& name);
  // Debug builds only (the buttons are removed from a release build; the handlers stay callable).
  // Deletes every key, flushes, loads the defaults and changes to the terms scene.
  void OnClickButtonDebugClearSaveData();
  // Mirrors the player's drag steering (_debugMoveScaleX = -_debugMoveScaleX).
  void OnClickButtonDebugReverseMoveX();
  // 10000 experience and 1000 coins, each flown to its counter (the count-up effects), then
  // saved and flushed.
  void OnClickButtonDebugAddExpAndCoin();
  // Three scratch items, unless already full.
  void OnClickButtonDebugScratchAdd();
  // The debug label: whether the device can vibrate, and the listener's global volume.
  void OnClickButtonDebugOutputDebugInfo();
  // Sets the listener's global volume back to 1 and says so in the debug label.
  void OnClickButtonDebugSoundBugTest();

  // --- Questions, for tools and tests (never compare the state number outside this class) ---
  int move() const { return _move; }
  // The title waits for the player (state 4).
  bool IsTitleIdle() const { return _move == 4; }
  bool IsQuitDlgOpen() const { return _move == 6; }
  // The options layer is up and waits for the player (state 31).
  bool IsOptionOpen() const { return _move == 31; }
  // The debug button's experience and coins are still flying.
  bool IsDebugRewardRunning() const { return _debugRewardStep != 0; }
  // The tower list rests on a page (the title's buttons act only then).
  bool IsStageSelAtRest() const;
  // The race manager has the screen (states 10-11).
  bool IsPlaying() const { return _move == 10 || _move == 11; }
  const Game07RankExp& rankExp() const { return _rankExp; }
  // Camera pose k: where it stands and the point it looks at.
  platform::Vec3 cameraPos(int k) const { return _cameraPoss[static_cast<size_t>(k)]; }
  platform::Vec3 cameraLook(int k) const { return _cameraLooks[static_cast<size_t>(k)]; }

  // --- Scene data, wired by the layout before the controller is created ---
  // Without the title the controller only answers the race's questions: a headless race's
  // caller drives the manager, and no common scene is loaded.
  bool _raceOnly = false;
  // The skin models come from the packaged assets (a screen shows them).
  bool _skinModelsFromAssets = false;
  platform::GameObject* _gobjExpLayer = nullptr;
  platform::GameObject* _gobjCoinLayer = nullptr;
  platform::GameObject* _gobjScratchItemLayer = nullptr;
  platform::GameObject* _gobjTitleLayer = nullptr;
  platform::GameObject* _gobjSkinLayer = nullptr;
  platform::GameObject* _gobjOptionLayer = nullptr;
  platform::GameObject* _gobjNewGetSkinLayer = nullptr;
  platform::GameObject* _gobjQuitDlgLayer = nullptr;
  Game07Manager* _manager = nullptr;
  std::array<platform::Transform*, STAGE_MAX> _trTowers{};
  std::array<std::shared_ptr<platform::Material>, STAGE_MAX> _mtrlTowers{};
  platform::Camera* _cameraGame = nullptr;
  platform::Gradient _gradBG;
  RepeaterGroup::ScaleRepeater* _srptSkinSelBtn = nullptr;
  SnapScrollRectGroup::SnapScrollRect* _srStageSel = nullptr;
  std::array<platform::Text*, STAGE_MAX> _textUnlockTowers{};
  platform::Button* _btnPlay = nullptr;
  platform::Image* _imageStageSelSideFrameL = nullptr;
  platform::Image* _imageStageSelSideFrameR = nullptr;
  platform::Image* _imageStageSelSideTowerL0 = nullptr;
  platform::Image* _imageStageSelSideTowerL1 = nullptr;
  platform::Image* _imageStageSelSideTowerR0 = nullptr;
  platform::Image* _imageStageSelSideTowerR1 = nullptr;
  std::array<std::shared_ptr<platform::Sprite>, STAGE_MAX> _sprStageSelSideTowers{};
  platform::GameObject* _gobjStageSelArrowL = nullptr;
  platform::GameObject* _gobjStageSelArrowR = nullptr;
  platform::Text* _textRank = nullptr;
  platform::RectTransform* _rtExp = nullptr;
  // A locked tower's model is drawn in this colour (an open one white): locked at a glance.
  platform::Color _colorTowerLocked = platform::Color(0.5f, 0.52f, 0.6f);
  // Coins, scratch items, options and the name field.
  platform::InputField* _iptFldPlayerName = nullptr;
  platform::Image* _imageOptionButtonSound = nullptr;
  std::shared_ptr<platform::Sprite> _sprOptionButtonSoundOn, _sprOptionButtonSoundOff;
  platform::Image* _imageOptionButtonVibration = nullptr;
  std::shared_ptr<platform::Sprite> _sprOptionButtonVibrationOn, _sprOptionButtonVibrationOff;
  platform::Text* _textCoin = nullptr;
  platform::RectTransform* _rtCoinFrame = nullptr;
  std::array<platform::Image*, SCRATCH_ITEM_MAX> _imageScratchItems{};
  std::shared_ptr<platform::Sprite> _sprScratchItemOn, _sprScratchItemOff;
  // Debug builds only: a release build removes the label with the debug buttons (the reference
  // then reads null).
  platform::Ref<platform::Text> _textDebugInfo;

  // The skin collection (Game07SkinLayout.cpp): the five pages of nine cells on their paged list,
  // the cell template and its pictures, the skin icons, the notice of a new skin.
  platform::Image* _imageNewGetSkinIcon = nullptr;
  platform::Text* _textNewGetSkin = nullptr;
  SnapScrollRectGroup::SnapScrollRect* _srSkinPageSel = nullptr;
  // Each page's container; the cells stand on it from its left middle.
  std::array<platform::RectTransform*, SKIN_PAGE_MAX> _rtSkinPages{};
  platform::Prefab _prfbSkinSelBtn;  // one cell (a Game07SkinSelBtn with its references wired)
  // By skin index, from the icon sheet; empty headless.
  std::vector<std::shared_ptr<platform::Sprite>> _sprSkinItemIcons;
  std::array<std::shared_ptr<platform::Sprite>, SKIN_PAGE_MAX> _sprSkinSelFrameCloses{};  // one per page
  std::shared_ptr<platform::Sprite> _sprSkinSelFrameOpen;
  std::shared_ptr<platform::Sprite> _sprSkinSelChoice;
  std::shared_ptr<platform::Sprite> _sprSkinSelRoulette;
  // The scratch items held, on the scratch-card pages: ball skins (page 1) and block skins (page 3).
  std::array<platform::Image*, SCRATCH_ITEM_MAX> _imageSkinBallPageScratchItems{};
  std::array<platform::Image*, SCRATCH_ITEM_MAX> _imageSkinBlockPageScratchItems{};
  std::shared_ptr<platform::Sprite> _sprSkinSelScratchItemOn;
  std::shared_ptr<platform::Sprite> _sprSkinSelScratchItemOff;
  platform::Button* _skinSelBack = nullptr;
  std::array<platform::Image*, SKIN_PAGE_MAX> _imageSkinSelPageMarks{};
  std::shared_ptr<platform::Sprite> _sprSkinSelPageMarkOn;
  std::shared_ptr<platform::Sprite> _sprSkinSelPageMarkOff;
  platform::GameObject* _gobjSkinPageArrowL = nullptr;
  platform::GameObject* _gobjSkinPageArrowR = nullptr;
  // Up/Down and Tab move it over the cells of the page in view, the page's buttons and BACK.
  KeyFocusRingGroup::KeyFocusRing* _skinSelFocus = nullptr;
  // The purchase controls of pages 0, 2 and 4, built hidden, with their cost, cool-time and
  // watch-advert elements: the skin draws fill them, show them and bind their buttons.
  platform::Button* _btnSkinPage0RandomGet = nullptr;
  platform::Text* _textSkinPage0RandomGet = nullptr;
  platform::Button* _btnSkinPage0GetCoin = nullptr;
  platform::Text* _textSkinPage0GetCoin = nullptr;
  platform::Text* _textSkinPage0CoolTime = nullptr;
  platform::Button* _btnSkinPage2Coin = nullptr;
  platform::Text* _textSkinPage2Coin = nullptr;
  platform::Button* _btnSkinPage2Free = nullptr;
  platform::GameObject* _gobjSkinPage2WatchAd = nullptr;
  platform::Text* _textSkinPage2CoolTime = nullptr;
  platform::Button* _btnSkinPage4Coin = nullptr;
  platform::Text* _textSkinPage4Coin = nullptr;
  platform::Button* _btnSkinPage4Free = nullptr;
  platform::GameObject* _gobjSkinPage4WatchAd = nullptr;
  platform::Text* _textSkinPage4CoolTime = nullptr;
  // The coins of the page-0 advert fly from here to the counter over the skin layer.
  Game07ResultEfctMng* _resultEfctMng = nullptr;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnTick() override;
  void OnLateTick() override;

 private:
  void TickTitleIdle();
  void TickQuitDlg();
  void StartRace();
  void LateTickTitleIdle();
  void SetTitleCamera(float prm);
  void UpdateUnlockTowers();
  void UpdateSkinSelBtnPulse();
  // The banner advert at the foot of the title, asked for when there is none.
  void RequestBannerIfNone();
  // A common layer covers the title (the connection error): keys do nothing behind it.
  static bool IsCoveredByCommonLayer();
  // Shows or hides a scene-data object that may be missing.
  static void Show(platform::GameObject* obj, bool show);
  // The skin collection's states and pieces (Game07SceneSkin.cpp).
  void BuildSkinSelBtns();
  void InitSkinCollection();
  void OpenSkinLayer();
  void TickSkinLayerIdle();
  void CloseSkinLayer();
  // The focus ring's order for the page in view: its nine cells, its buttons, BACK.
  void UpdateSkinSelFocus(int page);
  bool IsNewGetSkinLayerShown() const;
  // States 23-25 and the purchase controls' per-frame refresh (Game07SceneSkinDraw.cpp); b is the
  // page at rest or -1.
  void TickSkinSelAdvert();
  void TickSkinSelAdvertCoin();
  void TickSkinSelRandom();
  void FinishSkinSelRandom();
  void ChangeSkinSelBuyButtonIntrct(int b);
  void UpdateSkinSelBuyButtons();
  void SetSkinPageSelEnabled(bool enabled);
  // States 30-32 (Game07SceneOption.cpp).
  void TickOption();
  // State 2's refresh of the coins, the scratch items and the name field.
  void UpdateDispCoinScratchName();
  // The debug button's count-up: experience, then coins, then the save (Game07SceneDebug.cpp).
  void TickDebugReward();

  Game07RankExp _rankExp;
  int _openStageIdxMaxOld = 0;
  platform::Transform* _trCamera = nullptr;
  std::array<platform::Vec3, STAGE_MAX> _cameraPoss{};
  std::array<platform::Vec3, STAGE_MAX> _cameraLooks{};
  bool _stgSelSnapFit = false;
  // Held here, the asset cache counts each model as in use until the slot is emptied.
  std::array<std::shared_ptr<const platform::Prefab>, SKIN_MAX> _prfbSkinModels;
  std::array<Game07SkinSelBtn*, SKIN_MAX> _skinSelBtns{};
  int _skinSelFocusPage = -1;  // the page the focus order was made for
  // The skin draws: counts and prices of pages 0, 2 and 4, and the draw or advert under way.
  int _page0GetSkinCount = 0, _page2GetSkinCount = 0, _page4GetSkinCount = 0;
  int _page0UseCoin = 0, _page2UseCoin = 0, _page4UseCoin = 0;
  int _page2GetPointCount = 0, _page4GetPointCount = 0;
  int _skinSelAdGetCoin = 0;
  int _skinSelAdCoolTimeIdx = -1;  // the advert's cool-time slot, or -1 for a draw paid in coins
  int _skinSelRandomStartSkinIdx = 0;
  int _skinSelRandomSkinIdxHit = -1;
  std::vector<int> _listRandomSkinIdxs;
  int _skinSelRandomCount = 0;
  int _move = 0;
  int _step = 0;
  float _timer = 0.0f;
  int _debugRewardStep = 0;  // 0 idle, 1 experience flying, 2 coins flying
};

inline Game07Scene::LaunchRequest Game07Scene::_launchRequest{};

}  // namespace Game07SceneGroup
