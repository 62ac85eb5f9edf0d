#include "shell/BaseScene.h"

#include "shell/CommonScene.h"
#include "shell/Transition.h"

namespace CommonSceneGroup {

using platform::LoadSceneMode;
using platform::SceneManager;

void BaseScene::SetUiCameraCanvases(std::vector<platform::Canvas*> canvases) {
  _uiCameraCanvas.clear();
  for (platform::Canvas* c : canvases) _uiCameraCanvas.emplace_back(c);
}

void BaseScene::OnCreate() {
  for (auto& c : _uiCameraCanvas)
    if (c) c->gameObject().SetActive(false);
  // The additive load completes in this same loading point, so the UI camera exists by OnStart.
  if (!SingletonBehaviour<CommonScene>::IsExist()) SceneManager::LoadScene("Common", LoadSceneMode::Additive);
}

void BaseScene::OnStart() {
  CommonScene* common = CommonScene::Instance();
  if (!common) return;  // already logged as "...is nothing"
  platform::Camera* camera = common->uiCamera();
  for (auto& c : _uiCameraCanvas) {
    if (!c) continue;
    c->SetWorldCamera(camera);
    if (camera) {
      platform::Vec3 at = camera->transform().position();
      c->transform().SetPosition({at.x, at.y, 0.0f});
    }
  }
}

bool BaseScene::BaseUpdate() {
  switch (_baseMove) {
    case 0:
      // False also in the frame that notices: the logic starts one frame after the data is in.
      if (SingletonBehaviour<CommonScene>::IsExist() && CommonScene::IsInit()) _baseMove = 1;
      return false;
    case 1: return true;
    case 2:
      if (Transition::IsEndOpen()) SceneManager::LoadScene(_changeSceneName, LoadSceneMode::Single);
      return false;
    default: return false;
  }
}

void BaseScene::ShowUiCameraCanvases() {
  for (auto& c : _uiCameraCanvas)
    if (c) c->gameObject().SetActive(true);
}

void BaseScene::StartChangeScene(const std::string& changeSceneName, float openTime) {
  _baseMove = 2;
  _changeSceneName = changeSceneName;
  Transition::Open(openTime);
}

void BaseScene::RequestChangeScene(const std::string& changeSceneName, float openTime) {
  // A search, not the cache: the cached controller may be the one being replaced.
  if (BaseScene* scene = platform::FindFirstObjectOfType<BaseScene>())
    scene->StartChangeScene(changeSceneName, openTime);
}

bool BaseScene::IsExist(const std::string& name) {
  BaseScene* scene = Instance();
  return scene && scene->gameObject().name() == name + "Scene";
}

}  // namespace CommonSceneGroup
