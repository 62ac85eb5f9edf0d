/*
 * Hands out skin model templates from a cache filled on first request, and keeps the saved
 * scratch-item count within its limits.
 */
#include "race/Game07Scene.h"

#include <algorithm>
#include <string>

#include "progression/LocalUserData.h"

namespace Game07SceneGroup {

using LocalUserDataGroup::LocalUserData;

const platform::Prefab& Game07Scene::GetPrfbSkinModel(int idx) {
  static const platform::Prefab none;
  if (idx < 0 || idx >= SKIN_MAX) return none;
  platform::Prefab& slot = _prfbSkinModels[idx];
  if (!slot.valid() && _skinModelLoader) slot = _skinModelLoader(idx);
  if (!slot.valid()) {
    std::string name = "SkinModel" + std::to_string(idx);
    slot = platform::Prefab(name,
                            [name](platform::Transform* parent) { return platform::GameObject::Create(name, parent); });
  }
  return slot;
}

void Game07Scene::AddSaveExecScratchItem(int add) {
  // Holding 2, an add of 5 stores 3; holding 1, an add of -4 stores 0.
  LocalUserData::_g07ScratchItem = std::clamp(LocalUserData::_g07ScratchItem + add, 0, SCRATCH_ITEM_MAX);
  LocalUserData::SaveG07ScratchItem();
  LocalUserData::ExecSave();
}

}  // namespace Game07SceneGroup
