#pragma once
// Base of every scene controller ("SplashScene", "TuppScene", "Game07Scene"). It makes sure the
// common scene is loaded, holds the scene's own logic back until the save data is in, and changes
// scenes behind the transition.
//
// Gate (_baseMove): 0 waiting for the common scene, 1 running, 2 changing scene.
#include <string>
#include <vector>

#include "platform/core/Core.h"
#include "platform/ui/Canvas.h"
#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {

class BaseScene : public SingletonBehaviour<BaseScene> {
 public:
  using SingletonBehaviour<BaseScene>::IsExist;

  // Scene data: the canvases drawn by the common scene's UI camera. Hidden on creation; the
  // subclass shows them when its own logic starts.
  void SetUiCameraCanvases(std::vector<platform::Canvas*> canvases);

  // Covers the screen (transition of openTime seconds, callers pass 0.25) and then loads
  // `changeSceneName` in single mode. The scene's own logic stops at once.
  void StartChangeScene(const std::string& changeSceneName, float openTime);
  // For objects that are not scene controllers: the first active controller changes scene;
  // without one nothing happens.
  static void RequestChangeScene(const std::string& changeSceneName, float openTime);
  // Whether the live controller's object is named name + "Scene".
  static bool IsExist(const std::string& name);

  int baseMove() const { return _baseMove; }
  static const std::string& changeSceneName() { return _changeSceneName; }

 protected:
  // Subclasses that override these call them first.
  void OnCreate() override;
  void OnStart() override;
  // First call of the subclass's frame tick: its own logic runs in this frame only when true.
  bool BaseUpdate();
  void ShowUiCameraCanvases();

 private:
  std::vector<platform::Ref<platform::Canvas>> _uiCameraCanvas;
  static inline std::string _changeSceneName;
  int _baseMove = 0;
};

}  // namespace CommonSceneGroup
