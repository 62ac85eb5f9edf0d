/*
 * Builds one flat list of the assets named by the catalogue's constants and tables, each entry
 * pairing a kind with a path. Skin models and sounds are stored as bare names and get their folder
 * put in front here, tower paths are generated from a number, and the remaining paths go in as
 * they stand.
 */
#include "content/AssetCatalogue.h"

namespace catalogue {

// The array must hold exactly SKIN_MAX names: extra ones do not compile, while missing ones would
// leave null pointers that the string building below cannot take.
const char* const SKIN_MODEL_NAMES[SKIN_MAX] = {
    "Ball_sphere_07",  "Ball_sphere_08",  "Ball_sphere_06",  "Ball_sphere_03", "Ball_rugby_01", "Ball_sphere_05",
    "Ball_sphere_01",  "Ball_sphere_02",  "Ball_sphere_04",  "Ball_jelly_03",  "Ball_jelly_02", "Ball_jelly_01",
    "Ball_dice_01",    "Ball_dice_02",    "Ball_dice_03",    "Ball_donut_02",  "Ball_donut_01", "Ball_donut_03",
    "Ball_egg_01",     "Ball_nuts_01",    "Ball_jewelry_01", "Ball_spike_03",  "Ball_ufo",      "Ball_jewelry_03",
    "Ball_jewelry_02", "Ball_shuttle_01", "Ball_star_03",    "Block_01_01",    "Block_01_03",   "Block_02_01",
    "Block_01_02",     "Block_01_06",     "Block_01_04",     "Block_04_02",    "Block_03_01",   "Block_02_02",
    "Block_01_07",     "Block_02_03",     "Block_04_03",     "Block_02_04",    "Block_03_03",   "Block_04_01",
    "Block_05_01",     "Block_03_02",     "Block_01_05",
};

std::string TitleTowerModel(int k) { return "Prefab/Game07/Game07TitleTower_" + std::to_string(k); }

const std::vector<CatalogueEntry>& AssetCatalogue() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid and later calls cost nothing. Entries keep the order of the steps below, and nothing
  // removes duplicates: a file named in both sound tables would be listed twice.
  static const std::vector<CatalogueEntry> list = [] {
    std::vector<CatalogueEntry> l;
    for (const char* name : SKIN_MODEL_NAMES)
      l.push_back({AssetKind::ObjectTemplate, std::string(SKIN_MODEL_CMN_PATH) + name});
    for (const char* p : {ITEM_COIN_MODEL, ITEM_JUMP_MODEL, ITEM_SCRATCH_MODEL})
      l.push_back({AssetKind::ObjectTemplate, p});
    // Numbering starts at 0, so the last model ends in STAGE_MAX - 1.
    for (int k = 0; k < STAGE_MAX; ++k) l.push_back({AssetKind::ObjectTemplate, TitleTowerModel(k)});
    for (const char* p :
         {SKIN_ICON_SHEET, UI_COMMON_SHEET, GAME_UI_SHEET, SIDE_TOWER_SHEET, SPLASH_LOGO_SHEET, HOUSE_BANNER_SHEET,
          HOUSE_INTERSTITIAL_SHEET, HOUSE_REWARDED_SHEET, NOTIFY_SMALL_ICON, NOTIFY_LARGE_ICON, APP_ICON})
      l.push_back({AssetKind::SpriteSheet, p});
    for (const SoundEffect& se : CMN_SE) l.push_back({AssetKind::AudioClip, std::string(SE_FOLDER) + se.file});
    for (const SoundEffect& se : ALN_SE) l.push_back({AssetKind::AudioClip, std::string(SE_FOLDER) + se.file});
    l.push_back({AssetKind::Text, ADVERT_DATA});
    l.push_back({AssetKind::Font, DISPLAY_FONT});
    l.push_back({AssetKind::Font, FALLBACK_FONT});
    l.push_back({AssetKind::Font, BODY_FONT});
    l.push_back({AssetKind::Font, CJK_FONT});
    l.push_back({AssetKind::Font, HANGUL_FONT});
    l.push_back({AssetKind::Font, SYMBOL_FONT});
    return l;
  }();
  return list;
}

const char* AssetKindName(AssetKind kind) {
  // Without a default case, compilers can warn when a new kind has no name here; a value outside
  // the enumerators falls through to "?".
  switch (kind) {
    case AssetKind::AudioClip: return "sound";
    case AssetKind::ObjectTemplate: return "model";
    case AssetKind::SpriteSheet: return "sprites";
    case AssetKind::Text: return "text";
    case AssetKind::Font: return "font";
  }
  return "?";
}

}  // namespace catalogue
