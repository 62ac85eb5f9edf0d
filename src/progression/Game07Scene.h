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

#include "content/AssetCatalogue.h"
#include "platform/core/Core.h"
#include "progression/Game07RankExp.h"
#include "shell/BaseScene.h"

namespace platform {
class Button;
class Camera;
class Image;
class Material;
class RectTransform;
class Text;
struct Sprite;
}  // namespace platform
namespace RepeaterGroup {
class ScaleRepeater;
}
namespace SnapScrollRectGroup {
class SnapScrollRect;
}

namespace Game07SceneGroup {

class Game07Manager;

class Game07Scene : public CommonSceneGroup::BaseScene {
 public:
  static constexpr int STAGE_MAX = catalogue::STAGE_MAX;
  static constexpr int SKIN_MAX = catalogue::SKIN_MAX;
  static constexpr int SCRATCH_ITEM_MAX = 3;
  static constexpr float CAMERA_POS_Z_OFS = 14.546479f;  // camera to tower axis on the title
  static constexpr float TOWER_MODEL_HEIGHT = 4.09f;     // the title tower models' own height
  // Of the play button's tower position: it is live this close to a whole page.
  static constexpr float PLAY_INTRCT_PRM_RANGE = 0.1f;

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
  // screen tests and benchmarks). The first title uses it up.
  struct LaunchRequest {
    int stageIdx = -1;
    bool race = false;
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
  // The back buttons of the skin and options layers (their own states fill these layers).
  void OnClickButtonSkinBack();
  void OnClickButtonOptionBack();

  // --- What the race asks of the scene ---
  // Model template of skin idx (0-44), loaded on first request and kept until the title comes
  // back. Without packaged models (headless runs) an empty object named after the skin.
  const platform::Prefab& GetPrfbSkinModel(int idx);
  // Empties the model cache; UnloadSkinModels also lets the engine release what nothing uses.
  void ClearSkinModelCache() { _prfbSkinModels = {}; }
  void UnloadSkinModels();
  // Scratch items held += add, kept within 0-3, saved and flushed.
  void AddSaveExecScratchItem(int add);

  // --- Questions, for tools and tests (never compare the state number outside this class) ---
  int move() const { return _move; }
  // The title waits for the player (state 4).
  bool IsTitleIdle() const { return _move == 4; }
  bool IsQuitDlgOpen() const { return _move == 6; }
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

  Game07RankExp _rankExp;
  int _openStageIdxMaxOld = 0;
  platform::Transform* _trCamera = nullptr;
  std::array<platform::Vec3, STAGE_MAX> _cameraPoss{};
  std::array<platform::Vec3, STAGE_MAX> _cameraLooks{};
  bool _stgSelSnapFit = false;
  std::array<platform::Prefab, SKIN_MAX> _prfbSkinModels;
  int _move = 0;
  int _step = 0;
  float _timer = 0.0f;
};

inline Game07Scene::LaunchRequest Game07Scene::_launchRequest{};

}  // namespace Game07SceneGroup
