#pragma once
// Stand-in for the game scene controller until the title and menu screens land: it carries only
// what a race needs from the scene (the selected tower, the steering debug factor, the skin model
// templates and the scratch-item counter). It will be replaced by the full controller.
#include <array>
#include <functional>

#include "content/AssetCatalogue.h"
#include "platform/core/Core.h"
#include "shell/SingletonBehaviour.h"

namespace Game07SceneGroup {

class Game07Scene : public CommonSceneGroup::SingletonBehaviour<Game07Scene> {
 public:
  static constexpr int SKIN_MAX = catalogue::SKIN_MAX;
  static constexpr int SCRATCH_ITEM_MAX = 3;

  // The tower being played, 0-4.
  static int stageIdx() { return _stageIdx; }
  static inline int _stageIdx = 0;
  // Factor on the player's drag steering; -1 mirrors it.
  static inline float _debugMoveScaleX = 1.0f;

  // Model template of skin idx (0-44). Until the skin models exist it builds an empty object
  // named after the skin, so a ball or block still has a model object to move.
  const platform::Prefab& GetPrfbSkinModel(int idx);
  // Drops the cached skin model templates (after a race, as the title does).
  void ClearSkinModelCache() { _prfbSkinModels = {}; }
  // Where skin model templates come from when the packaged models are wanted (the screen scene
  // sets it); an invalid answer falls back to the empty stand-in. Unset in headless races.
  static inline std::function<platform::Prefab(int idx)> _skinModelLoader;
  // Scratch items held += add, kept within 0-3, saved and flushed.
  void AddSaveExecScratchItem(int add);

 private:
  std::array<platform::Prefab, SKIN_MAX> _prfbSkinModels;
};

}  // namespace Game07SceneGroup
