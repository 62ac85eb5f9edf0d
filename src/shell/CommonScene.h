#pragma once
// Controller of the scene "Common", loaded additively once and kept across every scene change:
// it holds the UI camera and the UI event system, loads the save data in its first frames and
// sets the process-wide input and timing settings.
//
// _move: 0 load the save data, 1 one idle frame, 2 mark initialised (and start "Splash" when no
// scene controller is loaded), -1 done (debug builds: the pause key toggles the time scale).
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "shell/SingletonBehaviour.h"

namespace CommonSceneGroup {

class CommonScene : public SingletonBehaviour<CommonScene> {
 public:
  // Diagonal in pixels of the 1080 x 1920 reference screen, on which the drag threshold is 50 px.
  static constexpr double REFERENCE_DIAGONAL = 2202.9072;
  static constexpr float MAXIMUM_DELTA_TIME = 0.05f;

  // Scene data.
  void SetSceneData(platform::Camera* uiCamera, platform::EventSystem* eventSys);

  platform::Camera* uiCamera() const { return _uiCamera.get(); }
  platform::EventSystem* eventSys() const { return _eventSys.get(); }
  // True once the save data has been loaded; stays true for the rest of the process.
  static bool IsInit() { return _init; }
  // The common base position: far from the game's world origin.
  static platform::Vec3 basePos() { return _basePos; }

  // Drag threshold in pixels for a screen: 50 on the reference screen, scaled with the diagonal,
  // never below 10.
  static int DragThresholdFor(int screenWidth, int screenHeight);

  // Forgets the initialisation, for tests and tools that start the app afresh in one process.
  static void ResetInitForNewRun() { _init = false; }

  int move() const { return _move; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnTick() override;

 private:
  static inline bool _init = false;
  platform::Ref<platform::Camera> _uiCamera;
  platform::Ref<platform::EventSystem> _eventSys;
  float _ssPauseTimeScale = 1.0f;
  static inline const platform::Vec3 _basePos{1000.0f, 0.0f, 0.0f};
  int _move = 0;
};

}  // namespace CommonSceneGroup
