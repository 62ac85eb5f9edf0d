/*
 * Steps a small state machine on each tick that BaseUpdate lets through: one state prepares the
 * view and starts a race, the next waits for the manager to report its end and hands back. A tower
 * key aborts the play and feeds the same loop, so the new tower can start within that tick.
 */
#include "race/Game07RaceHarness.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "race/Game07Manager.h"
#include "race/Game07Scene.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/Transition.h"

namespace Game07SceneGroup {

using CommonSceneGroup::ConnectionErrorLayer;
using CommonSceneGroup::Transition;
using platform::Input;
using platform::KeyCode;
using platform::Vec3;

void Game07RaceHarness::OnDestroyed() {
  Game07Scene::_skinModelLoader = nullptr;  // headless races after this scene keep their stand-ins
  BaseScene::OnDestroyed();
}

void Game07RaceHarness::PlaceTitleCamera() {
  Game07Manager* m = _manager.get();
  if (!m || !m->_camera) return;
  const float h = static_cast<float>(Game07Manager::GetFloorMax(Game07Scene::stageIdx()));
  const Vec3 base = m->transform().position();
  platform::Transform& cam = m->_camera->transform();
  // The camera's height follows the tower up to a limit: a floor maximum of 10 puts it 14 above
  // the base, 30 puts it 18.
  cam.SetPosition(base + Vec3(-3.0f, std::min(h, 14.0f) + 4.0f, -16.0f));
  cam.LookAt(base + Vec3(0.0f, 8.0f, 0.0f));
}

void Game07RaceHarness::OnTick() {
  if (!BaseUpdate()) return;
  Game07Manager* m = _manager.get();
  if (!m) return;
  for (int k = 0; k < Game07Manager::STAGE_MAX; ++k) {
    if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + k))) continue;
    Game07Scene::_stageIdx = k;
    m->AbortPlay();
    // Only a running race goes back to 0. In state 2 the key still changes the tower, but the wait
    // for the reload goes on.
    if (_move == 1) _move = 0;
  }
  switch (_move) {
    case 0:
      // Back at the "title": uncover the screen, then press Play.
      Transition::Close(Transition::TRANSITION_TIME);
      PlaceTitleCamera();
      // A missing layer is handled as offline too: no race starts.
      if (ConnectionErrorLayer* layer = ConnectionErrorLayer::Instance(); !layer || layer->CheckAndDispOn()) {
        _move = 2;  // the layer's OK reloads the scene
        break;
      }
      m->StartPlay();
      ++_racesStarted;
      _move = 1;
      break;
    case 1:
      if (m->IsPlayEnd()) _move = 0;
      break;
    default: break;
  }
}

}  // namespace Game07SceneGroup
