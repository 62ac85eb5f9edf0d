// The game scene's debug buttons (only a debug build's title has them; the release build's
// remover takes them out): a save cleared back to the terms, mirrored steering, experience and
// coins flown in, scratch items, and what the device says about vibration and volume.
#include <cstdio>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/device/Vibrator.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "shell/Transition.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;

namespace {
constexpr int DEBUG_ADD_EXP = 10000;
constexpr int DEBUG_ADD_COIN = 1000;
constexpr int DEBUG_ADD_SCRATCH_ITEM = 3;
}  // namespace

void Game07Scene::OnClickButtonDebugClearSaveData() {
  platform::Prefs::DeleteAll();
  LocalUserData::ExecSave();
  LocalUserData::LoadAll();
  StartChangeScene("Tupp", CommonSceneGroup::Transition::TRANSITION_TIME);
}

void Game07Scene::OnClickButtonDebugReverseMoveX() { _debugMoveScaleX = -_debugMoveScaleX; }

// The amounts fly to their counters as a race's rewards will: the experience first, then the
// coins, and the save once both have arrived. Without the count-up (a scene without it) they are
// added at once.
void Game07Scene::OnClickButtonDebugAddExpAndCoin() {
  if (_debugRewardStep != 0) return;
  Game07ResultEfctMng* efct = _manager ? _manager->_resultEfctMng : nullptr;
  if (!efct) {
    AddExp(DEBUG_ADD_EXP);
    AddCoin(DEBUG_ADD_COIN);
    SaveRankExp();
    SaveCoin();
    LocalUserData::ExecSave();
    return;
  }
  efct->Init(Game07ResultEfctMng::ItemType::Exp, DEBUG_ADD_EXP);
  _debugRewardStep = 1;
}

void Game07Scene::TickDebugReward() {
  if (_debugRewardStep == 0) return;
  Game07ResultEfctMng* efct = _manager ? _manager->_resultEfctMng : nullptr;
  if (efct && !efct->IsEnd()) return;
  if (_debugRewardStep == 1 && efct) {
    SaveRankExp();
    efct->Init(Game07ResultEfctMng::ItemType::Coin, DEBUG_ADD_COIN);
    _debugRewardStep = 2;
    return;
  }
  SaveRankExp();
  SaveCoin();
  LocalUserData::ExecSave();
  _debugRewardStep = 0;
}

void Game07Scene::OnClickButtonDebugScratchAdd() {
  if (!IsScratchItemFull()) AddSaveExecScratchItem(DEBUG_ADD_SCRATCH_ITEM);
}

void Game07Scene::OnClickButtonDebugOutputDebugInfo() {
  if (!_textDebugInfo) return;
  char volume[32];
  std::snprintf(volume, sizeof volume, "%.2f", static_cast<double>(platform::AudioListener::volume()));
  _textDebugInfo->SetText(std::string("vibration: ") + (platform::SupportsVibration() ? "supported" : "not supported") +
                          "\nlistener volume: " + volume);
}

void Game07Scene::OnClickButtonDebugSoundBugTest() {
  platform::AudioListener::SetVolume(1.0f);
  if (_textDebugInfo) _textDebugInfo->SetText("listener volume set to 1.00");
}

}  // namespace Game07SceneGroup
