// Loading what the title and one race need, from a cold cache: the 14 sounds, the UI sheets, the
// skin icons and logo, the five title towers, the models of a race (five balls, one block skin,
// three items) with their textures, and the advert data.
#include <benchmark/benchmark.h>

#include "content/AssetCatalogue.h"
#include "platform/assets/Assets.h"

namespace {
using platform::Assets;
namespace cat = catalogue;

size_t LoadTitleAndRace() {
  size_t n = 0;
  auto model = [&](const std::string& path) {
    auto t = Assets::LoadObjectTemplate(path);
    auto m = Assets::LoadModel(path);
    n += t && m;
    if (m)
      for (const auto& p : m->parts)
        if (!p.material.texturePath.empty()) n += bool(Assets::LoadImage(p.material.texturePath));
  };
  for (const cat::SoundEffect& se : cat::CMN_SE)
    n += bool(Assets::LoadAudioClip(std::string(cat::SE_FOLDER) + se.file));
  for (const cat::SoundEffect& se : cat::ALN_SE)
    n += bool(Assets::LoadAudioClip(std::string(cat::SE_FOLDER) + se.file));
  for (const char* s :
       {cat::SKIN_ICON_SHEET, cat::UI_COMMON_SHEET, cat::GAME_UI_SHEET, cat::SIDE_TOWER_SHEET, cat::SPLASH_LOGO_SHEET})
    n += bool(Assets::LoadAllSprites(s));
  for (int k = 0; k < cat::STAGE_MAX; ++k) model(cat::TitleTowerModel(k));
  for (int skin : {0, 4, 12, 16, 22, 27}) model(std::string(cat::SKIN_MODEL_CMN_PATH) + cat::SKIN_MODEL_NAMES[skin]);
  for (const char* item : {cat::ITEM_COIN_MODEL, cat::ITEM_JUMP_MODEL, cat::ITEM_SCRATCH_MODEL}) model(item);
  n += bool(Assets::LoadText(cat::ADVERT_DATA));
  return n;
}

void BM_LoadTitleAndRace(benchmark::State& state) {
  for (auto _ : state) {
    Assets::ClearCache();
    benchmark::DoNotOptimize(LoadTitleAndRace());
  }
  Assets::ClearCache();
}
BENCHMARK(BM_LoadTitleAndRace)->Unit(benchmark::kMillisecond);

// The same requests answered from the cache (a scene asking again).
void BM_CachedLookups(benchmark::State& state) {
  LoadTitleAndRace();
  for (auto _ : state) benchmark::DoNotOptimize(LoadTitleAndRace());
  Assets::ClearCache();
}
BENCHMARK(BM_CachedLookups)->Unit(benchmark::kMicrosecond);

// Every skin model of the catalogue, as the icon tool loads them.
void BM_LoadAllSkinModels(benchmark::State& state) {
  for (auto _ : state) {
    Assets::ClearCache();
    for (const char* name : cat::SKIN_MODEL_NAMES)
      benchmark::DoNotOptimize(Assets::LoadModel(std::string(cat::SKIN_MODEL_CMN_PATH) + name));
  }
  Assets::ClearCache();
}
BENCHMARK(BM_LoadAllSkinModels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
