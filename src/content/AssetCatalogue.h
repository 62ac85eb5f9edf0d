#pragma once
// The game's content as the code addresses it, in one list: the packaged assets by path (skin and
// item models, the title's towers, sprite sheets, sounds, advert data, fonts) and the counts they
// come in (towers, skins). The asset generator writes them, `ballspire assets` checks them, the
// tests ask for every one, and the game's classes take their counts from here. A hand-made file
// at the same path (with an extension the loader reads) replaces a generated one.
//
// Plain data with no dependencies: the asset generator compiles it in too.
#include <string>
#include <vector>

#include "platform/ads/HouseAdAssets.h"

namespace catalogue {

// Counts.
inline constexpr int STAGE_MAX = 5;       // towers, 0-4
inline constexpr int SKIN_MAX = 45;       // skins: 0-26 ball skins, 27-44 block skins
inline constexpr int SKIN_BALL_MAX = 27;  // the ball skins come first

// Object templates live under this folder; the skin models are SKIN_MODEL_CMN_PATH + name.
inline constexpr const char* OBJECT_TEMPLATE_FOLDER = "Prefab/";
inline constexpr const char* SKIN_MODEL_CMN_PATH = "Prefab/Game07/Game07SkinModel_";
extern const char* const SKIN_MODEL_NAMES[SKIN_MAX];
inline constexpr const char* SKIN_ICON_SHEET = "Texture/Game07/Game07ModelIcon";

// The race's item models and the title's five tower models (scene content).
inline constexpr const char* ITEM_COIN_MODEL = "Prefab/Game07/Game07ItemCoin";
inline constexpr const char* ITEM_JUMP_MODEL = "Prefab/Game07/Game07ItemJump";
inline constexpr const char* ITEM_SCRATCH_MODEL = "Prefab/Game07/Game07ItemScratch";
std::string TitleTowerModel(int k);  // "Prefab/Game07/Game07TitleTower_<k>"

// The sound effects: the sound manager registers each under its key, from SE_FOLDER + file.
inline constexpr const char* SE_FOLDER = "Sound/SE/";
struct SoundEffect {
  const char* key;
  const char* file;  // under SE_FOLDER, no extension
};
// Common effects, played on the sound manager's shared channels.
inline constexpr SoundEffect CMN_SE[] = {
    {"TAP", "Game07/s_01"},           {"CLEAR_JINGLE", "Game07/s_10"}, {"OPEN_DIALOG", "Game07/s_11"},
    {"SCRATCH_START", "Game07/s_12"}, {"SCRATCH_TAP", "Game07/s_13"},  {"REWARD_EFFECT", "Game07/s_14"},
};
// Effects the balls play on their own positional channel.
inline constexpr SoundEffect ALN_SE[] = {
    {"JUMP0", "Game07/s_02"},         {"JUMP1", "Game07/s_03"},
    {"JUMP2", "Game07/s_04"},         {"TOUCH_BLOCK", "Game07/s_05"},
    {"BALL_DEAD", "Game07/s_06"},     {"GET_JUMP_ITEM", "Game07/s_07"},
    {"GET_COIN_ITEM", "Game07/s_08"}, {"GET_SCRATCH_ITEM", "Game07/s_09"},
};

// UI sprite sheets (each a PNG with a JSON list of its sprites).
inline constexpr const char* UI_COMMON_SHEET = "Texture/Common/UICommon";
inline constexpr const char* GAME_UI_SHEET = "Texture/Game07/Game07UI";
inline constexpr const char* SIDE_TOWER_SHEET = "Texture/Game07/Game07SideTower";
inline constexpr const char* SPLASH_LOGO_SHEET = "Texture/Splash/SplashLogo";
// The house adverts' pictures belong to the advert service.
using platform::ads::HOUSE_BANNER_SHEET;
using platform::ads::HOUSE_INTERSTITIAL_SHEET;
using platform::ads::HOUSE_REWARDED_SHEET;
inline constexpr const char* NOTIFY_SMALL_ICON = "icon_0";
inline constexpr const char* NOTIFY_LARGE_ICON = "icon_1";
inline constexpr const char* APP_ICON = "Icon/AppIcon";  // the window's (the desktop's are installed beside)

inline constexpr const char* ADVERT_DATA = "ORVO/OrvoAdvertisementData";
inline constexpr const char* DISPLAY_FONT = "Font/LeagueSpartan-Black.otf";
inline constexpr const char* FALLBACK_FONT = "Font/DejaVuSans-Bold.ttf";
// Running text (the web pages), in a regular weight; licensed with the fallback font.
inline constexpr const char* BODY_FONT = "Font/DejaVuSans.ttf";
// The characters the fonts above lack: Chinese and Japanese, Korean, then emoji and symbols.
inline constexpr const char* CJK_FONT = "Font/DroidSansFallbackFull.ttf";
inline constexpr const char* HANGUL_FONT = "Font/NanumSquareRound.ttf";
inline constexpr const char* SYMBOL_FONT = "Font/Symbola.ttf";

enum class AssetKind { AudioClip, ObjectTemplate, SpriteSheet, Text, Font };

struct CatalogueEntry {
  AssetKind kind;
  std::string path;  // as the game asks for it (no extension, except fonts)
};

// Every entry above: skins in index order, then items, towers, sheets, sounds (common, then the
// balls'), advert data and fonts.
const std::vector<CatalogueEntry>& AssetCatalogue();
const char* AssetKindName(AssetKind kind);

}  // namespace catalogue
