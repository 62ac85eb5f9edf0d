/*
 * Brings up the terms scene in two ticks and then stays in step 2, where only the buttons act.
 * They open a page in the shared web-view layer or record the agreement and leave for the game.
 */
#include "shell/TuppScene.h"

#include "platform/settings/AppSettings.h"
#include "progression/LocalUserData.h"
#include "shell/Transition.h"
#include "shell/WebViewLayer.h"

namespace TuppSceneGroup {

using CommonSceneGroup::Transition;
using CommonSceneGroup::WebViewLayer;
using LocalUserDataGroup::LocalUserData;

void TuppScene::OnClickButtonTerms() { WebViewLayer::Open(platform::AppSettings::Current().termsUrl); }

void TuppScene::OnClickButtonPrivacy() { WebViewLayer::Open(platform::AppSettings::Current().privacyUrl); }

void TuppScene::OnClickButtonAgree() {
  // Set before the save calls. The splash reads this same flag to decide whether to skip the
  // terms.
  LocalUserData::_tuppAgreeFlag = true;
  LocalUserData::SaveTuppAgreeFlag();
  LocalUserData::ExecSave();
  StartChangeScene("Game07", Transition::TRANSITION_TIME);
}

void TuppScene::OnTick() {
  if (!BaseUpdate()) return;
  switch (_move) {
    case 0: _move = 1; break;
    case 1:
      Transition::Close(Transition::TRANSITION_TIME);
      ShowUiCameraCanvases();
      _move = 2;
      break;
    default: break;
  }
}

}  // namespace TuppSceneGroup
