#pragma once
// The game scene's further layers over the title, each in its own layout file: the quit dialog
// (Game07QuitDlgLayout.cpp), the skin collection with its new-skin notice (Game07SkinLayout.cpp),
// the options (Game07OptionLayout.cpp), the counters, the count-ups and the debug buttons. Each
// builds under `menuRoot` (the scene's menu canvas) and wires itself into the controller; the
// controller shows and hides them.
#include "platform/core/Core.h"

namespace Game07SceneGroup {
class Game07Manager;
class Game07ResultEfctMng;
class Game07Scene;
}  // namespace Game07SceneGroup

namespace scenes {

inline constexpr const char* GAME07_QUIT_DLG_LAYER = "QuitDlgLayer";
inline constexpr const char* GAME07_BUTTON_QUIT_YES = "ButtonQuitYes";  // reports 0: the game ends
inline constexpr const char* GAME07_BUTTON_QUIT_NO = "ButtonQuitNo";    // reports 1: back to the title
inline constexpr const char* GAME07_SKIN_LAYER = "SkinLayer";
inline constexpr const char* GAME07_BUTTON_SKIN_BACK = "ButtonSkinBack";
inline constexpr const char* GAME07_SKIN_PAGE_SEL_LIST = "SkinPageSelList";
inline constexpr const char* GAME07_SKIN_PAGE_ARROW_L = "SkinPageArrowL";
inline constexpr const char* GAME07_SKIN_PAGE_ARROW_R = "SkinPageArrowR";
inline constexpr const char* GAME07_SKIN_FOCUS_RING = "SkinFocusRing";
// The controller names each cell SKIN_SEL_BTN + its skin index ("SkinSelBtn27").
inline constexpr const char* GAME07_SKIN_SEL_BTN = "SkinSelBtn";
inline constexpr const char* GAME07_NEW_GET_SKIN_LAYER = "NewGetSkinLayer";
inline constexpr const char* GAME07_BUTTON_NEW_GET_SKIN_OK = "ButtonNewGetSkinOk";
inline constexpr const char* GAME07_OPTION_LAYER = "OptionLayer";
inline constexpr const char* GAME07_BUTTON_OPTION_BACK = "ButtonOptionBack";
inline constexpr const char* GAME07_BUTTON_OPTION_SOUND = "ButtonOptionSound";
inline constexpr const char* GAME07_BUTTON_OPTION_VIBRATION = "ButtonOptionVibration";
inline constexpr const char* GAME07_BUTTON_OPTION_PRIVACY = "ButtonOptionPrivacy";
inline constexpr const char* GAME07_COIN_LAYER = "CoinLayer";
inline constexpr const char* GAME07_COIN_FRAME = "CoinFrame";
inline constexpr const char* GAME07_ICON_COIN = "IconCoin";
inline constexpr const char* GAME07_TEXT_COIN = "TextCoin";
inline constexpr const char* GAME07_SCRATCH_ITEM_LAYER = "ScratchItemLayer";
inline constexpr const char* GAME07_RESULT_EFCT_LAYER = "ResultEfctLayer";
inline constexpr const char* GAME07_SKIN_RESULT_EFCT_LAYER = "SkinResultEfctLayer";
inline constexpr const char* GAME07_BUTTON_SKIN_PAGE0_RANDOM_GET = "ButtonSkinPage0RandomGet";
inline constexpr const char* GAME07_BUTTON_SKIN_PAGE0_GET_COIN = "ButtonSkinPage0GetCoin";
inline constexpr const char* GAME07_BUTTON_SKIN_PAGE2_COIN = "ButtonSkinPage2Coin";
inline constexpr const char* GAME07_BUTTON_SKIN_PAGE2_FREE = "ButtonSkinPage2Free";
inline constexpr const char* GAME07_BUTTON_SKIN_PAGE4_COIN = "ButtonSkinPage4Coin";
inline constexpr const char* GAME07_BUTTON_SKIN_PAGE4_FREE = "ButtonSkinPage4Free";
inline constexpr const char* GAME07_DEBUG_BUTTONS = "DebugButtons";  // debug builds only
inline constexpr const char* GAME07_TEXT_DEBUG_INFO = "TextDebugInfo";

void BuildGame07QuitDlgLayer(Game07SceneGroup::Game07Scene* scene, platform::Transform* menuRoot, bool screenAssets);
// Built first of the menu canvas, under the title's layers: the coin counter, which stays up over
// the skin collection, is drawn on top of it.
void BuildGame07SkinLayer(Game07SceneGroup::Game07Scene* scene, platform::Transform* menuRoot, bool screenAssets);
// Built last: the notice shows over everything, the race's result and scratch card included.
void BuildGame07NewGetSkinLayer(Game07SceneGroup::Game07Scene* scene, platform::Transform* menuRoot, bool screenAssets);
void BuildGame07OptionLayer(Game07SceneGroup::Game07Scene* scene, platform::Transform* menuRoot, bool screenAssets);
// The coins and the scratch items (Game07CounterLayout.cpp), drawn over the skin collection.
void BuildGame07CounterLayers(Game07SceneGroup::Game07Scene* scene, platform::Transform* menuRoot, bool screenAssets);
// The count-up layer over the counters (Game07ResultEfctLayout.cpp), wired into the race manager.
void BuildGame07ResultEfctLayer(Game07SceneGroup::Game07Manager* manager, Game07SceneGroup::Game07Scene* scene,
                                platform::Transform* menuRoot, bool screenAssets);
// A count-up spawner (its object stretched over `parent`) with its icon template and pictures,
// flying to the reference targets until given counters; the gallery makes one too.
Game07SceneGroup::Game07ResultEfctMng* BuildGame07ResultEfct(platform::Transform* parent, const char* name,
                                                             bool screenAssets);
// The title's debug buttons (Game07DebugLayout.cpp), on its title layer; debug builds keep them.
void BuildGame07DebugButtons(Game07SceneGroup::Game07Scene* scene, platform::Transform* titleLayer);

}  // namespace scenes
