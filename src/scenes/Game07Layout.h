#pragma once
// The game scene "Game07": the race manager with its ball, block and item templates, the race
// camera with its sky, the light, the HUD layers and the touch area. Until the title screen
// exists, a race harness starts races on it.
#include "platform/core/Core.h"

namespace scenes {

inline constexpr const char* GAME07_CAMERA = "Game07Camera";
inline constexpr const char* GAME07_MANAGER = "Game07Manager";
inline constexpr const char* GAME07_TOUCH_AREA = "TouchSensor";
inline constexpr const char* GAME07_GAME_LAYER = "GameLayer";
inline constexpr const char* GAME07_START_LAYER = "StartLayer";
inline constexpr const char* GAME07_PLACE_ICON = "PlayerRank";

// Builds the scene into the active scene (the scene registry calls it for "Game07").
void BuildGame07();

}  // namespace scenes
