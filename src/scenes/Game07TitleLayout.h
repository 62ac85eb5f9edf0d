#pragma once
// The game scene's title: the five tower models side by side in the world, the rank and
// experience layer, and the title layer (the tower select with its side pictures and arrows, the
// lock labels, the player's name field, Play, Skin and Option with their keyboard focus), wired
// into the controller. The counters (coins, scratch items) are in Game07CounterLayout.cpp.
#include "platform/core/Core.h"
#include "platform/ui/Sprite.h"
#include "services/BannerType.h"

namespace platform {
class Camera;
}
namespace Game07SceneGroup {
class Game07Manager;
class Game07Scene;
}  // namespace Game07SceneGroup

namespace scenes {

inline constexpr const char* GAME07_MENU_CANVAS = "Game07MenuCanvas";
inline constexpr const char* GAME07_TITLE_LAYER = "TitleLayer";
inline constexpr const char* GAME07_EXP_LAYER = "ExpLayer";
inline constexpr const char* GAME07_STAGE_SEL_LIST = "StageSelList";
inline constexpr const char* GAME07_BUTTON_PLAY = "ButtonPlay";
inline constexpr const char* GAME07_BUTTON_SKIN = "ButtonSkin";
inline constexpr const char* GAME07_BUTTON_OPTION = "ButtonOption";
inline constexpr const char* GAME07_FOCUS_RING = "FocusRing";
inline constexpr const char* GAME07_NAME_FIELD = "NameField";
// World units between two title towers: far enough that a neighbour stays out of a portrait
// view at rest (the side pictures hint at it), near enough that half-way through a swipe both
// towers show, sliding with the finger.
inline constexpr float GAME07_TITLE_TOWER_PITCH = 9.0f;
// Canvas units kept free at the foot of the title for the banner advert.
inline constexpr float GAME07_BANNER_STRIP_HEIGHT = ORVO::Advertisement::BANNER_STRIP_HEIGHT;

// Builds the towers into the world and the layers under `menuRoot` (the scene's menu canvas),
// inside the scene's build scope. `sideFrame` is the frame round the side towers, copied out with
// the HUD's pictures of the same sheet (null without screen assets: a plain shape instead).
void BuildGame07Title(Game07SceneGroup::Game07Scene* scene, platform::Transform* menuRoot, bool screenAssets,
                      const platform::SpritePtr& sideFrame);

}  // namespace scenes
