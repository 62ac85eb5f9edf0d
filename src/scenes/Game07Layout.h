#pragma once
// The game scene "Game07": the scene's controller with the title (Game07TitleLayout.cpp) and the
// layers over it (Game07MenuLayers.h), the race manager with its ball, block and item templates,
// the race camera with its light, sky, ground and tower core, the HUD layers and the touch area.
// Every run builds it here, the window's and the headless ones alike, so they all play the same
// scene.
#include "platform/core/Core.h"

namespace scenes {

inline constexpr const char* GAME07_CAMERA = "Game07Camera";
inline constexpr const char* GAME07_MANAGER = "Game07Manager";
inline constexpr const char* GAME07_TOUCH_AREA = "TouchSensor";
inline constexpr const char* GAME07_GAME_LAYER = "GameLayer";
inline constexpr const char* GAME07_START_LAYER = "StartLayer";
inline constexpr const char* GAME07_PLACE_ICON = "PlayerRank";

struct Game07Options {
  // The models and pictures that only a screen shows: the packaged skin and item models with
  // their meshes and textures, and the HUD's sprites. Without them the templates carry the same
  // components on empty objects and the HUD draws plain shapes; nothing is decoded or uploaded.
  bool screenAssets = true;
  // The title: the controller brings the common scene in, shows the title and starts races from
  // its Play button. Without it the controller only answers the race's questions, the caller
  // drives the race manager, and where no common scene exists its services are made bare: the
  // transition (covered, so a race's closing fade completes at once), the connection check and
  // the sound and vibration managers.
  bool controller = true;
  // Installs the silent audio output when no audio output runs, so a run without a window never
  // opens a sound card.
  bool silentAudio = false;

  // What a headless race wants (`ballspire race`, the tests and the benchmarks).
  static Game07Options Headless() { return {false, false, true}; }
};

// Builds the scene into the scene being loaded, or into the active one. The scene registry calls
// it with the defaults for "Game07" (the window, `shot`, `autoplay`).
void BuildGame07(const Game07Options& options);
inline void BuildGame07() { BuildGame07(Game07Options{}); }

}  // namespace scenes
