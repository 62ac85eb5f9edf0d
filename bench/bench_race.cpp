// A whole headless race on the highest tower (150 floors) with the bot playing the player's ball:
// how many times faster than real time it runs, and how many allocations its frames make.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "platform/core/Core.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07HeadlessRace.h"
#include "race/Game07Manager.h"
#include "scenes/Game07Layout.h"

// Every allocation of the process goes through here so the race frames can be checked for them.
// (GCC cannot see that malloc backs this operator new, hence the pragma.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long long g_news = 0;
}
void* operator new(std::size_t n) {
  ++g_news;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace Game07SceneGroup;
using LocalUserDataGroup::LocalUserData;

void BM_RaceTower4(benchmark::State& state) {
  const uint32_t seed = static_cast<uint32_t>(state.range(0));
  const bool countAllocs = state.range(1) != 0;  // the check costs a walk over all objects per frame
  double raceSeconds = 0, raceFrames = 0, raceNews = 0, steadyNews = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Engine::Reset();
    platform::Input::SetScreenSize(1080, 1920);
    platform::Prefs::DeleteAll();  // every race on the same fresh save
    LocalUserData::LoadAll();
    LocalUserData::_g07LookTutoFlag = true;  // a returning player: no tutorial save mid-race
    Game07Scene::_stageIdx = 4;
    Game07Manager::_useFixedSeed = true;
    Game07Manager::_fixedSeed = seed;
    platform::Random::InitState(static_cast<int>(seed));
    scenes::BuildGame07(scenes::Game07Options::Headless());
    Game07HeadlessRace race;
    race.Attach();
    race.AttachBot(4);
    // Race frames are those that start while the race runs. Steady ones also create and destroy no
    // object: the balls, the terrain, the waiting and wobbling blocks and the items only.
    long long newsBefore = 0;
    size_t objectsBefore = 0;
    bool inRace = false;
    auto beforeFrame = [&] {
      if (!countAllocs) return;
      if (inRace) {
        const long long made = g_news - newsBefore;
        raceNews += static_cast<double>(made);
        if (platform::Engine::Get().objectCount() == objectsBefore && race.manager()->IsRacing())
          steadyNews += static_cast<double>(made);
      }
      inRace = race.manager()->IsRacing();
      raceFrames += inRace;
      newsBefore = g_news;
      objectsBefore = platform::Engine::Get().objectCount();
    };
    state.ResumeTiming();
    long long frames = race.Run(beforeFrame);
    state.PauseTiming();
    raceSeconds += Game07Manager::blockDownTimer();
    if (frames < 0) state.SkipWithError("race did not end");
    platform::Engine::Reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["race_s"] = benchmark::Counter(raceSeconds / n);
  if (countAllocs) {
    state.counters["race_frames"] = benchmark::Counter(raceFrames / n);
    state.counters["allocs_race"] = benchmark::Counter(raceNews / n);
    state.counters["allocs_steady"] = benchmark::Counter(steadyNews / n);
  }
  // Simulated race seconds per second of wall-clock time.
  state.counters["x_realtime"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
// {seed, count allocations}
BENCHMARK(BM_RaceTower4)
    ->ArgNames({"seed", "allocs"})
    ->Args({1, 0})
    ->Args({77, 0})
    ->Args({123456, 0})
    ->Args({1, 1})
    ->Args({77, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
