// The game scene's options (states 30-32: the sound and vibration switches, the privacy page) and
// the player's name field on the title.
#include <string>

#include "platform/settings/AppSettings.h"
#include "platform/ui/Ui.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "shell/WebViewLayer.h"
#include "sound_vibration/SoundManager.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;

//   30  hide the counters and the title, set both switches, show the options  -> 31
//   31  options idle: the switches, the privacy page; the back button         -> 32
//   32  hide the options                                                      -> 2
void Game07Scene::TickOption() {
  switch (_move) {
    case 30:
      Show(_gobjExpLayer, false);
      Show(_gobjCoinLayer, false);
      Show(_gobjScratchItemLayer, false);
      Show(_gobjTitleLayer, false);
      SetOptionButtonSoundLabel();
      SetOptionButtonVibrationLabel();
      Show(_gobjOptionLayer, true);
      _move = 31;
      break;
    case 31: break;  // the layer's buttons lead on
    case 32:
      Show(_gobjOptionLayer, false);
      _move = 2;
      break;
    default: break;
  }
}

void Game07Scene::OnClickButtonOptionBack() {
  if (_move == 31) _move = 32;
}

void Game07Scene::OnClickButtonOptionSound() {
  if (_move != 31) return;
  LocalUserData::_soundFlag = !LocalUserData::_soundFlag;
  LocalUserData::SaveSoundFlag();
  LocalUserData::ExecSave();
  LocalUserData::SetDeviceSound();
  SetOptionButtonSoundLabel();
  // Heard only when the sound comes on (switching off, it would be muted anyway).
  if (LocalUserData::_soundFlag)
    if (auto* sound = SoundManagerGroup::SoundManager::Instance()) sound->PlayCmnSE("TAP", 1.0f, false);
}

void Game07Scene::OnClickButtonOptionVibration() {
  if (_move != 31) return;
  LocalUserData::_vibrationFlag = !LocalUserData::_vibrationFlag;
  LocalUserData::SaveVibrationFlag();
  LocalUserData::ExecSave();
  LocalUserData::SetDeviceVibration();
  SetOptionButtonVibrationLabel();
}

void Game07Scene::OnClickButtonOptionPrivacy() {
  if (_move != 31) return;
  CommonSceneGroup::WebViewLayer::Open(platform::AppSettings::Current().privacyUrl);
}

void Game07Scene::SetOptionButtonSoundLabel() {
  if (_imageOptionButtonSound)
    _imageOptionButtonSound->SetSprite(LocalUserData::_soundFlag ? _sprOptionButtonSoundOn : _sprOptionButtonSoundOff);
}

void Game07Scene::SetOptionButtonVibrationLabel() {
  if (_imageOptionButtonVibration)
    _imageOptionButtonVibration->SetSprite(LocalUserData::_vibrationFlag ? _sprOptionButtonVibrationOn
                                                                         : _sprOptionButtonVibrationOff);
}

void Game07Scene::OnEndEditPlayerName(const std::string& name) {
  // What the field holds is already within its limit; the save data mends anything else (a
  // name set from elsewhere) the same way, so field, save and race label agree.
  LocalUserData::_playerName = name.empty() ? std::string(LocalUserData::DEFAULT_PLAYER_NAME) : name;
  LocalUserData::SavePlayerName();
  if (_iptFldPlayerName && _iptFldPlayerName->text() != LocalUserData::_playerName)
    _iptFldPlayerName->SetTextWithoutNotify(LocalUserData::_playerName);
  LocalUserData::ExecSave();
}

}  // namespace Game07SceneGroup
