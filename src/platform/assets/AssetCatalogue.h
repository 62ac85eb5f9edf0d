#pragma once
// The packaged assets the game addresses by path, in one list: the asset generator writes them,
// `ballspire assets` checks them and the tests ask for every one. A hand-made file at the same path
// (and with an extension the loader reads) replaces a generated one.
#include <string>
#include <vector>

namespace platform {

enum class AssetKind { AudioClip, ObjectTemplate, SpriteSheet, Text, Font };

struct CatalogueEntry {
  AssetKind kind;
  std::string path;  // as the game asks for it (no extension, except fonts)
};

namespace catalogue {

// Object templates live under this folder; the skin models are SKIN_MODEL_CMN_PATH + name.
inline constexpr const char* OBJECT_TEMPLATE_FOLDER = "Prefab/";
inline constexpr const char* SKIN_MODEL_CMN_PATH = "Prefab/Game07/Game07SkinModel_";
inline constexpr int SKIN_MAX = 45;
inline constexpr int SKIN_BALL_MAX = 27;
extern const char* const SKIN_MODEL_NAMES[SKIN_MAX];

inline constexpr const char* SKIN_ICON_SHEET = "Texture/Game07/Game07ModelIcon";
inline constexpr const char* SE_FOLDER = "Sound/SE/";
inline constexpr int SE_MAX = 14;
extern const char* const SE_FILE_NAMES[SE_MAX];  // "Game07/s_01" ...

// The race's item models and the title's five tower models (scene content).
inline constexpr const char* ITEM_COIN_MODEL = "Prefab/Game07/Game07ItemCoin";
inline constexpr const char* ITEM_JUMP_MODEL = "Prefab/Game07/Game07ItemJump";
inline constexpr const char* ITEM_SCRATCH_MODEL = "Prefab/Game07/Game07ItemScratch";
inline constexpr int TOWER_MAX = 5;
std::string TitleTowerModel(int k);  // "Prefab/Game07/Game07TitleTower_<k>"

// UI sprite sheets (each a PNG with a JSON list of its sprites).
inline constexpr const char* UI_COMMON_SHEET = "Texture/Common/UICommon";
inline constexpr const char* GAME_UI_SHEET = "Texture/Game07/Game07UI";
inline constexpr const char* SIDE_TOWER_SHEET = "Texture/Game07/Game07SideTower";
inline constexpr const char* SPLASH_LOGO_SHEET = "Texture/Splash/SplashLogo";
// The house adverts' pictures: banners and medium rectangles, interstitial posters, the rewarded spot.
inline constexpr const char* HOUSE_BANNER_SHEET = "Texture/Advert/HouseBanner";
inline constexpr const char* HOUSE_INTERSTITIAL_SHEET = "Texture/Advert/HouseInterstitial";
inline constexpr const char* HOUSE_REWARDED_SHEET = "Texture/Advert/HouseRewarded";
inline constexpr const char* NOTIFY_SMALL_ICON = "icon_0";
inline constexpr const char* NOTIFY_LARGE_ICON = "icon_1";

inline constexpr const char* ADVERT_DATA = "ORVO/OrvoAdvertisementData";
inline constexpr const char* DISPLAY_FONT = "Font/LeagueSpartan-Black.otf";
inline constexpr const char* FALLBACK_FONT = "Font/DejaVuSans-Bold.ttf";

}  // namespace catalogue

// Every entry above, skins and sounds in index order.
const std::vector<CatalogueEntry>& AssetCatalogue();
const char* AssetKindName(AssetKind kind);

}  // namespace platform
