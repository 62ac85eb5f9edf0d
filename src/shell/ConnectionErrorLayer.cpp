/*
 * Probes the network on request and raises the modal layer when the marker is missing; the OK
 * button hides it and asks the current scene controller to reload the game.
 */
#include "shell/ConnectionErrorLayer.h"

#include "platform/net/ConnectivityProbe.h"
#include "platform/settings/AppSettings.h"
#include "shell/BaseScene.h"
#include "shell/CommonScene.h"
#include "shell/Transition.h"

namespace CommonSceneGroup {

using namespace platform;

void ConnectionErrorLayer::OnCreate() {
  if (!KeepUnique()) return;
  transform().SetPosition(CommonScene::basePos());
}

void ConnectionErrorLayer::OnStart() { gameObject().SetActive(false); }

bool ConnectionErrorLayer::CheckAndDispOn() {
  if (IsConnection()) return false;
  gameObject().SetActive(true);
  return true;
}

// Nothing is cached: each call fetches the page again.
bool ConnectionErrorLayer::IsConnection() {
  const AppSettings& s = AppSettings::Current();
  return ConnectivityProbe::HoldsMarker(GetHtmlFromUri(s.probeUrl), s.probeMarker);
}

std::string ConnectionErrorLayer::GetHtmlFromUri(const std::string& resource) {
  return ConnectivityProbe::GetHtmlFromUri(resource);
}

void ConnectionErrorLayer::OnClickButtonOK() {
  gameObject().SetActive(false);
  // Without an active scene controller the request does nothing and the layer just closes.
  BaseScene::RequestChangeScene("Game07", Transition::TRANSITION_TIME);
}

}  // namespace CommonSceneGroup
