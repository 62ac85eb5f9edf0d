#include "progression/Game07Scene.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Ui.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "services/OrvoAdvManager.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/Transition.h"
#include "ui/ScaleRepeater.h"
#include "ui/SnapScrollRect.h"

namespace Game07SceneGroup {

using CommonSceneGroup::ConnectionErrorLayer;
using CommonSceneGroup::Transition;
using LocalUserDataGroup::LocalUserData;
using platform::Color;
using platform::GameObject;
using platform::Vec3;
using SnapScrollRectGroup::SnapScrollRect;

Game07Scene* Game07Scene::Instance() { return dynamic_cast<Game07Scene*>(BaseScene::Instance()); }

void Game07Scene::Show(GameObject* obj, bool show) {
  if (obj) obj->SetActive(show);
}

void Game07Scene::OnCreate() {
  if (_raceOnly) return;  // no common scene and no title: the caller drives the race
  BaseScene::OnCreate();
  _trCamera = _cameraGame ? &_cameraGame->transform() : nullptr;
  for (GameObject* layer : {_gobjExpLayer, _gobjCoinLayer, _gobjScratchItemLayer, _gobjTitleLayer, _gobjSkinLayer,
                            _gobjOptionLayer, _gobjNewGetSkinLayer, _gobjQuitDlgLayer}) {
    if (!layer) continue;
    layer->transform().SetLocalPosition(Vec3(0.0f));
    layer->SetActive(false);
  }
  // The towers stand on the ground, as tall as their floors; the camera poses look level at every
  // one from the same height, three quarters up the lowest tower.
  const float cameraY = static_cast<float>(Game07Manager::GetFloorMax(0)) * 0.75f;
  for (int k = 0; k < STAGE_MAX; ++k) {
    const float f = static_cast<float>(Game07Manager::GetFloorMax(k));
    platform::Transform* tr = _trTowers[static_cast<size_t>(k)];
    if (tr) {
      const Vec3 p = tr->localPosition(), s = tr->localScale();
      tr->SetLocalPosition(Vec3(p.x, f * 0.5f, p.z));
      tr->SetLocalScale(Vec3(s.x, f / TOWER_MODEL_HEIGHT, s.z));
    }
    // Towers 1 and 3 have six times the rows in their texture.
    const float d = (k == 1 || k == 3) ? 6.0f : 1.0f;
    if (platform::Material* m = _mtrlTowers[static_cast<size_t>(k)].get())
      m->SetMainTextureScale(platform::Vec2(1.0f, f / TOWER_MODEL_HEIGHT / d));
    const Vec3 at = tr ? tr->position() : Vec3(0.0f);
    _cameraPoss[static_cast<size_t>(k)] = Vec3(at.x, cameraY, at.z - CAMERA_POS_Z_OFS);
    _cameraLooks[static_cast<size_t>(k)] = Vec3(at.x, cameraY, at.z);
  }
  BuildSkinSelBtns();
}

void Game07Scene::OnStart() {
  if (!_raceOnly) BaseScene::OnStart();
}

// States (_move); 5, 7-9, 13-19 and 26-29 are never set:
//   0   load the tower, rank and skins from the save                  -> 1
//   1   show the scene's canvases                                     -> 2
//   2   enter the title: uncover, refresh the counters, show layers   -> 3
//   3   place the list, camera, arrows and lock labels on _stageIdx   -> 4
//   4   title idle: the list, the buttons, the back key               -> 6, 10, 20, 30
//   6   quit dialog (_step 0 open, 1 wait for a button)               -> 4 or the app ends
//   10  start the race on _stageIdx                                   -> 11
//   11  wait for the race manager to be idle again (the chosen tower
//       goes in the race's core from the start signal)                -> 12
//   12  towers back, a newly opened tower selected, skin models out   -> 2
//   20-22  skin collection open / idle / close                        -> 2
//   23-25  skin collection advert, advert coins, draw                 -> 21
//   30-32  options open / idle / close                                -> 2
void Game07Scene::OnTick() {
  if (_raceOnly || !BaseUpdate()) return;
  TickDebugReward();
  switch (_move) {
    case 0:
      _stageIdx = LocalUserData::_g07SelStgIdx;
      if (_launchRequest.stageIdx >= 0) _stageIdx = std::clamp(_launchRequest.stageIdx, 0, STAGE_MAX - 1);
      _launchRequest.stageIdx = -1;
      _rankExp.Init(LocalUserData::_g07Rank, LocalUserData::_g07Exp);
      CalcOpenStageIdxMax();
      _openStageIdxMaxOld = _openStageIdxMax;
      InitSkinCollection();
      _move = 1;
      break;
    case 1:
      ShowUiCameraCanvases();
      _move = 2;
      break;
    case 2:
      Transition::Close(Transition::TRANSITION_TIME);
      UpdateDispRankExp();
      UpdateDispCoinScratchName();
      Show(_gobjExpLayer, true);
      Show(_gobjCoinLayer, true);
      Show(_gobjScratchItemLayer, true);
      Show(_gobjTitleLayer, true);
      UpdateSkinSelBtnPulse();
      RequestBannerIfNone();
      _move = 3;
      break;
    case 3:
      if (_srStageSel) _srStageSel->SetScrollPrm(static_cast<float>(_stageIdx));
      UpdateStageSelArrowAndSideTower();
      SetTitleCamera(static_cast<float>(_stageIdx));
      UpdateUnlockTowers();
      _stgSelSnapFit = true;
      _move = 4;
      break;
    case 4: TickTitleIdle(); break;
    case 6: TickQuitDlg(); break;
    case 10: StartRace(); break;
    case 11:
      // From the start signal the race's own core stands round the chosen tower: hidden in it,
      // the model would only cost every frame its fill (and meet the core's top in the clear's
      // orbit). It is shown again with the others.
      if (_manager && _manager->IsRaceStarted()) Show(&_trTowers[static_cast<size_t>(_stageIdx)]->gameObject(), false);
      if (!_manager || _manager->IsPlayEnd()) _move = 12;
      break;
    case 12:
      for (platform::Transform* tr : _trTowers)
        if (tr) tr->gameObject().SetActive(true);
      if (_openStageIdxMax > _openStageIdxMaxOld) _stageIdx = _openStageIdxMax;  // back on the new tower
      UnloadSkinModels();
      _move = 2;
      break;
    case 20: OpenSkinLayer(); break;
    case 21: TickSkinLayerIdle(); break;
    case 22: CloseSkinLayer(); break;
    case 23: TickSkinSelAdvert(); break;
    case 24: TickSkinSelAdvertCoin(); break;
    case 25: TickSkinSelRandom(); break;
    case 30:
    case 31:
    case 32: TickOption(); break;
    default: break;
  }
}

// The back key (Escape, the pad's B or Back) opens the quit dialog; the paging keys page the list
// with the swipe's glide; the list's coming to rest saves its tower.
void Game07Scene::TickTitleIdle() {
  // Keys that end the name field's edit (its Escape) are the field's.
  const bool covered = IsCoveredByCommonLayer() || platform::EventSystem::KeyboardTaken();
  if (!covered && platform::Input::GetBackKeyUp()) {
    _move = 6;
    _step = 0;
    return;
  }
  SnapScrollRect* list = _srStageSel;
  if (!list) return;
  if (_launchRequest.race && list->isSnapFit()) {
    _launchRequest.race = false;
    if (ConnectionErrorLayer* layer = ConnectionErrorLayer::Instance(); layer && !layer->CheckAndDispOn()) {
      _move = 10;
      return;
    }
  }
  if (_launchRequest.skinPage >= 0 && list->isSnapFit()) {
    _move = 20;  // the skin layer uses the page up
    return;
  }
  if (!covered)
    if (int step = SnapScrollRect::GetPageKeyStep()) list->StepPage(step);
  if (list->isChangeScrollPrm()) UpdateStageSelArrowAndSideTower();
  const bool fit = list->isSnapFit();
  if (fit && !_stgSelSnapFit) {
    // The page it rests on, not the floor of its last moving position (which may lie just below).
    _stageIdx = std::clamp(platform::math::RoundToInt(list->GetScrollPrm()), 0, STAGE_MAX - 1);
    SaveStageIdxChangeValue();
  }
  _stgSelSnapFit = fit;
}

void Game07Scene::TickQuitDlg() {
  switch (_step) {
    case 0:
      Show(_gobjQuitDlgLayer, true);
      _onClickButtonIdx = -1;
      _step = 1;
      break;
    case 1:
      if (_onClickButtonIdx < 0) break;
      if (_onClickButtonIdx == 0) {
        LocalUserData::ExecSave();
        platform::Engine::Get().RequestQuit();
        _step = 2;  // the app ends after this frame
        break;
      }
      Show(_gobjQuitDlgLayer, false);
      _move = 4;
      break;
    default: break;
  }
}

void Game07Scene::StartRace() {
  SaveStageIdxChangeValue();
  if (platform::Transform* tower = _trTowers[static_cast<size_t>(_stageIdx)]; tower && _manager) {
    const Vec3 at = tower->position();
    _manager->transform().SetPosition(Vec3(at.x, 0.0f, at.z));
    _manager->transform().SetRotation(tower->rotation());
  }
  Show(_gobjTitleLayer, false);
  // The race's place medal takes the coins' corner; the rank stays up for the rewards.
  Show(_gobjCoinLayer, false);
  Show(_gobjScratchItemLayer, false);
  for (int k = 0; k < STAGE_MAX; ++k)
    if (platform::Transform* tr = _trTowers[static_cast<size_t>(k)]; tr && k != _stageIdx)
      tr->gameObject().SetActive(false);
  if (_manager) _manager->StartPlay();
  _openStageIdxMaxOld = _openStageIdxMax;
  _move = 11;
}

void Game07Scene::OnLateTick() {
  if (_move == 4) LateTickTitleIdle();
}

void Game07Scene::LateTickTitleIdle() {
  if (!_srStageSel) return;
  const float p = _srStageSel->GetScrollPrm();
  _stageIdx = std::clamp(platform::math::FloorToInt(p), 0, STAGE_MAX - 1);
  // Play is live only on an open tower, with the list (nearly) resting on it.
  const float r = p - std::floor(p);
  const bool nearPage = r < PLAY_INTRCT_PRM_RANGE || r > 1.0f - PLAY_INTRCT_PRM_RANGE;
  const bool intrct = nearPage && platform::math::RoundToInt(p) <= _openStageIdxMax;
  if (_btnPlay && _btnPlay->interactable() != intrct) _btnPlay->SetInteractable(intrct);
  SetTitleCamera(p);
}

void Game07Scene::SetTitleCamera(float prm) {
  Vec3 pos = _cameraPoss[0], look = _cameraLooks[0];
  if (prm >= static_cast<float>(STAGE_MAX - 1)) {
    pos = _cameraPoss[STAGE_MAX - 1];
    look = _cameraLooks[STAGE_MAX - 1];
  } else if (prm > 0.0f) {
    const int b = platform::math::FloorToInt(prm);
    const float r = prm - static_cast<float>(b);
    pos = platform::math::Lerp(_cameraPoss[static_cast<size_t>(b)], _cameraPoss[static_cast<size_t>(b + 1)], r);
    look = platform::math::Lerp(_cameraLooks[static_cast<size_t>(b)], _cameraLooks[static_cast<size_t>(b + 1)], r);
  }
  if (_trCamera) {
    _trCamera->SetPosition(pos);
    _trCamera->LookAt(look);
  }
  if (_cameraGame) _cameraGame->SetBackgroundColor(_gradBG.Evaluate(prm * 0.25f));
}

void Game07Scene::UpdateStageSelArrowAndSideTower() {
  const float p = _srStageSel ? _srStageSel->GetScrollPrm() : static_cast<float>(_stageIdx);
  const int a = platform::math::RoundToInt(p);
  const int b = platform::math::FloorToInt(p);
  const float r = p - static_cast<float>(b);
  const int last = STAGE_MAX - 1;
  Show(_gobjStageSelArrowL, a != 0);
  Show(_gobjStageSelArrowR, a != last);
  auto side = [this](platform::Image* image, int tower, float alpha) {
    if (!image) return;
    image->SetSprite(GetSprStageSelSideTowers(tower));
    image->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));
  };
  side(_imageStageSelSideTowerL0, std::max(b, 0), r);
  side(_imageStageSelSideTowerL1, std::max(b - 1, 0), b == 0 ? 0.0f : 1.0f - r);
  side(_imageStageSelSideTowerR0, std::min(b + 1, last), b == last ? 0.0f : 1.0f - r);
  side(_imageStageSelSideTowerR1, std::min(b + 2, last), b == last - 1 ? 0.0f : r);
  if (_imageStageSelSideFrameL) _imageStageSelSideFrameL->SetColor(Color(1.0f, 1.0f, 1.0f, std::min(p, 1.0f)));
  if (_imageStageSelSideFrameR)
    _imageStageSelSideFrameR->SetColor(
        Color(1.0f, 1.0f, 1.0f, p > static_cast<float>(last - 1) ? 1.0f - (p - static_cast<float>(last - 1)) : 1.0f));
}

void Game07Scene::UpdateUnlockTowers() {
  for (int i = 0; i < STAGE_MAX; ++i) {
    const int need = _openStageRanks[static_cast<size_t>(i)];
    const bool locked = _rankExp.rank() < need;
    if (platform::Text* label = _textUnlockTowers[static_cast<size_t>(i)]) {
      if (locked) label->SetText("REACH RANK " + std::to_string(need) + "\nTO UNLOCK\nTHIS TOWER");
      if (platform::Transform* parent = label->transform().parent()) parent->gameObject().SetActive(locked);
    }
    if (platform::Material* m = _mtrlTowers[static_cast<size_t>(i)].get())
      m->SetColor(locked ? _colorTowerLocked : Color::White());
  }
}

// The skin button breathes while a skin is affordable (coins at least the price of a page that
// still has a skin to win); otherwise it rests at its own size.
void Game07Scene::UpdateSkinSelBtnPulse() {
  UpdateSkinSelPageSkinPointCoin();
  if (!_srptSkinSelBtn) return;
  const bool pulse = IsSkinSelBtnPulsing();
  _srptSkinSelBtn->SetEnabled(pulse);
  if (!pulse) _srptSkinSelBtn->transform().SetLocalScale(Vec3(1.0f));
}

// Where the advert manager's banner is asked for: `if (!IsExistBanner()) RequestBannerSmall();`
// once the advert manager is in. Until then there is no banner service, so there is never a
// banner and nothing to ask for; the title keeps the banner's strip at its foot free all the same.
void Game07Scene::RequestBannerIfNone() {
  using OrvoAdvManagerGroup::OrvoAdvManager;
  if (OrvoAdvManager::IsExist() && !OrvoAdvManager::Instance()->IsExistBanner())
    OrvoAdvManager::Instance()->RequestBannerSmall();
}

bool Game07Scene::IsCoveredByCommonLayer() {
  return ConnectionErrorLayer::IsExist() && ConnectionErrorLayer::Instance()->gameObject().activeSelf();
}

bool Game07Scene::IsStageSelAtRest() const { return _srStageSel && _srStageSel->isSnapFit(); }

void Game07Scene::OnClickButtonTitlePlay() {
  if (_move != 4 || !IsStageSelAtRest()) return;
  // Offline, the connection error shows and the title stays; whether the tower is open is the
  // button's own interactable state.
  if (ConnectionErrorLayer* layer = ConnectionErrorLayer::Instance(); !layer || layer->CheckAndDispOn()) return;
  _move = 10;
}

void Game07Scene::OnClickButtonTitleSkin() {
  if (_move != 4 || !IsStageSelAtRest()) return;
  _move = 20;
}

void Game07Scene::OnClickButtonTitleOption() {
  if (_move != 4 || !IsStageSelAtRest()) return;
  _move = 30;
}

void Game07Scene::OnClickButtonStageSelArrow(int dir) {
  if (_move == 4 && _srStageSel) _srStageSel->StepPage(dir);
}

void Game07Scene::SaveStageIdxChangeValue() {
  if (_stageIdx == LocalUserData::_g07SelStgIdx) return;
  LocalUserData::_g07SelStgIdx = _stageIdx;
  LocalUserData::SaveG07SelStgIdx();
  LocalUserData::ExecSave();
}

std::shared_ptr<platform::Sprite> Game07Scene::GetSprStageSelSideTowers(int idx) const {
  if (idx < 0 || idx >= STAGE_MAX) return nullptr;
  return _sprStageSelSideTowers[static_cast<size_t>(idx)];
}

// --- Rank and experience ---

bool Game07Scene::AddExp(int add) {
  const bool risen = _rankExp.AddExp(add);
  UpdateDispRankExp();
  if (!risen) return false;
  CalcOpenStageIdxMax();
  return true;
}

void Game07Scene::SaveRankExp() {
  LocalUserData::_g07Rank = _rankExp.rank();
  LocalUserData::_g07Exp = _rankExp.exp();
  LocalUserData::SaveG07Rank();
  LocalUserData::SaveG07Exp();
}

void Game07Scene::UpdateDispRankExp() {
  if (_textRank) _textRank->SetText("RANK " + std::to_string(_rankExp.rank()));
  if (_rtExp) {
    const float fill = static_cast<float>(_rankExp.exp()) / static_cast<float>(_rankExp.GetExpMax());
    _rtExp->transform().SetLocalScale(Vec3(fill, 1.0f, 1.0f));
  }
}

void Game07Scene::CalcOpenStageIdxMax() {
  _openStageIdxMax = Game07RankExp::CalcOpenStageIdxMax(_rankExp.rank(), _openStageIdxMax);
}

// --- What the race asks of the scene ---

const platform::Prefab& Game07Scene::GetPrfbSkinModel(int idx) {
  static const platform::Prefab none;
  if (idx < 0 || idx >= SKIN_MAX) return none;
  std::shared_ptr<const platform::Prefab>& slot = _prfbSkinModels[static_cast<size_t>(idx)];
  if (!slot && _skinModelsFromAssets) {
    const std::string path = std::string(catalogue::SKIN_MODEL_CMN_PATH) + catalogue::SKIN_MODEL_NAMES[idx];
    slot = platform::Assets::LoadObjectTemplate(path);
    if (!slot) platform::Log::Warning("Game07: skin model " + path + " is missing; that skin is invisible");
  }
  if (!slot) {
    // Headless: an empty object named after the skin, so a ball or block still has a model to move.
    std::string name = "SkinModel" + std::to_string(idx);
    slot = std::make_shared<const platform::Prefab>(
        name, [name](platform::Transform* parent) { return GameObject::Create(name, parent); });
  }
  return *slot;
}

const std::shared_ptr<const platform::Prefab>& Game07Scene::prfbSkinModel(int idx) const {
  static const std::shared_ptr<const platform::Prefab> none;
  return idx >= 0 && idx < SKIN_MAX ? _prfbSkinModels[static_cast<size_t>(idx)] : none;
}

int Game07Scene::SkinModelCacheCount() const {
  return static_cast<int>(
      std::count_if(_prfbSkinModels.begin(), _prfbSkinModels.end(), [](const auto& slot) { return slot != nullptr; }));
}

void Game07Scene::UnloadSkinModels() {
  ClearSkinModelCache();
  platform::Assets::UnloadUnused();
}

}  // namespace Game07SceneGroup
