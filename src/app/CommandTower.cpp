#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "progression/Game07Scene.h"
#include "race/Game07Manager.h"
#include "race/Game07Terrain.h"
#include "race/LocalRandom.h"

namespace app {

using namespace Game07SceneGroup;

// `tower --stage T --seed S`: the tower a race with that seed is played on, one row per line from
// the top down. Players share seeds with it, and it is how the generator is checked.
int RunTower(Args& args) {
  auto stage = args.GetInt("stage", 0, Game07Manager::STAGE_MAX - 1, std::nullopt);
  if (!stage) return 2;
  auto seed = args.GetInt("seed", 0, 4294967295LL, std::nullopt);
  if (!seed) return 2;

  Game07Scene::_stageIdx = static_cast<int>(*stage);
  const int floors = Game07Manager::GetFloorMax(Game07Scene::_stageIdx);
  LocalRandom::SetSeed(static_cast<uint32_t>(*seed));
  Game07Terrain terrain;
  terrain.Init(Game07Manager::CELL_SIZE_X, floors);
  int px, py, cx, cy;
  Game07Manager::SearchBallStartCells(terrain, floors, px, py, cx, cy);
  terrain.PutItem(px, py);

  static const char GLYPHS[] = ".scj#=G#?";
  std::string out = "stage " + std::to_string(*stage) + " seed " + std::to_string(*seed) + " floors " +
                    std::to_string(floors) + "\nplayer-start " + std::to_string(px) + " " + std::to_string(py) +
                    "\ncpu-start " + std::to_string(cx) + " " + std::to_string(cy) + "\n";
  for (int y = floors - 1; y >= 0; --y) {
    for (int x = 0; x < Game07Manager::CELL_SIZE_X; ++x) {
      int bt = terrain.GetCell(x, y);
      out += (bt >= 0 && bt < static_cast<int>(sizeof(GLYPHS)) - 1) ? GLYPHS[bt] : '!';
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace app
