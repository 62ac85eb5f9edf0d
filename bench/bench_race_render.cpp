// A whole race on the highest tower (150 floors) in the "Game07" scene, started from its title
// (a few frames), the bot playing the player's ball, drawn offscreen at 540 x 960 (and 1080 x 1920)
// without multisampling, on whatever GL the machine has (Mesa's llvmpipe with LP_NUM_THREADS=2
// unless set; BALLSPIRE_EDGE_FILTER=1 adds the edge filter a software rasteriser leaves off).
// Every frame is Engine::Frame + glFinish. Reported: the mean and 95th percentile frame time in ms
// over the race (countdown to fade-out), the mean over the goal orbit alone, the process's CPU time a frame (all
// threads: steadier than the wall clock on a busy machine), the renderers a frame leaves out as hidden behind the
// tower's core, the race's length, and the process's peak resident memory.
// The same race with nothing drawn gives the scene's headless speed, as race seconds per
// wall-clock second. BALLSPIRE_BENCH_FRAMES=N stops each race after N frames, for quick
// before/after pairs on a busy machine (N = 2500 is most of the climb, without the goal orbit).
// Under callgrind, BALLSPIRE_BENCH_WINDOW=FIRST:COUNT measures only the drawn race's frames FIRST to
// FIRST + COUNT - 1 and stops the race there: run with --instr-atstart=no, and the frames before
// go at the speed of an uninstrumented run (minutes instead of an hour for a window mid-race).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "balls/Game07PlayerBallBot.h"
#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "scenes/Scenes.h"

namespace {

using namespace Game07SceneGroup;

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double PeakRssMb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
  std::fclose(f);
  return kb / 1024.0;
}

// Seeds the shared random source with a fixed seed, so every run plays the same race: it starts
// after the common scene (which seeds from the clock as it starts) and before the race is set up
// (in the first frame's ticks).
class FixedSeed : public platform::Component {
 public:
  explicit FixedSeed(int seed) : _seed(seed) {}

 protected:
  void OnStart() override { platform::Random::InitState(_seed); }

 private:
  int _seed;
};

// Loads the scene on a fresh save; its title presses Play on tower 4 as soon as it is up.
Game07Manager* LoadRace(uint32_t seed) {
  platform::Engine::Reset();
  platform::Prefs::DeleteAll();
  LocalUserDataGroup::LocalUserData::LoadAll();
  LocalUserDataGroup::LocalUserData::_g07LookTutoFlag = true;  // a returning player
  scenes::RegisterScenes();
  Game07Scene::_launchRequest = {4, true};
  Game07Manager::_useFixedSeed = true;
  Game07Manager::_fixedSeed = seed;
  platform::Engine::Get().RequestLoad("Game07", platform::LoadSceneMode::Single);
  platform::Engine::Get().ProcessSceneLoads();
  platform::GameObject* bot = platform::GameObject::Create("Bot");
  bot->AddComponent<FixedSeed>(static_cast<int>(seed));
  bot->AddComponent<Game07PlayerBallBot>(4);
  return Game07Manager::Get();
}

// The frames callgrind measures (BALLSPIRE_BENCH_WINDOW=FIRST:COUNT), or none.
struct Window {
  long long first = -1, count = 0;
  static Window FromEnvironment() {
    Window w;
    const char* v = std::getenv("BALLSPIRE_BENCH_WINDOW");
    if (v && std::sscanf(v, "%lld:%lld", &w.first, &w.count) == 2 && w.first >= 0 && w.count > 0) return w;
    return {};
  }
};

// Steps the scene from its load to the frame the race has ended: the clear or miss direction
// over, the result window up (what follows waits for the player); or to the window's end.
template <class Step>
long long RunRace(Game07Manager* m, Step step, Window window = {}) {
  const char* cap = std::getenv("BALLSPIRE_BENCH_FRAMES");
  long long most = cap && std::atoll(cap) > 0 ? std::atoll(cap) : 60LL * 60 * 10;
  if (window.first >= 0) most = std::min(most, window.first + window.count);
  long long frames = 0;
  for (; frames < most; ++frames) {
    if (frames == window.first) CALLGRIND_START_INSTRUMENTATION;
    step();
    if (m->IsResult() && !m->IsClearDrct() && !m->IsMissDrct()) break;
  }
  if (window.first >= 0) CALLGRIND_STOP_INSTRUMENTATION;
  return frames;
}

void BM_RaceSceneNoDrawTower4(benchmark::State& state) {
  double raceSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();  // the race, not the scene's loading
    Game07Manager* m = LoadRace(static_cast<uint32_t>(state.range(0)));
    state.ResumeTiming();
    RunRace(m, [] { platform::Engine::Get().Frame(1.0f / 60.0f); });
    raceSeconds += Game07Manager::blockDownTimer();
    state.PauseTiming();
    platform::Engine::Reset();
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsRate);
}
// First: run after the drawn race, it would find the heap laid out around the GL driver's
// allocations and run a third slower than a headless process does.
BENCHMARK(BM_RaceSceneNoDrawTower4)->ArgName("seed")->Arg(77)->Unit(benchmark::kMillisecond);


void BM_RaceRenderTower4(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  platform::OffscreenGl gl;
  const int samples = static_cast<int>(state.range(1));
  const int width = static_cast<int>(state.range(2)), height = width * 16 / 9;
  if (!gl.Create(width, height, samples)) {
    state.SkipWithError("no offscreen OpenGL");
    return;
  }
  std::vector<double> ms, orbit;
  double raceSeconds = 0, cpu = 0, hidden = 0;
  for (auto _ : state) {
    Game07Manager* m = LoadRace(static_cast<uint32_t>(state.range(0)));
    platform::Renderer::Install();
    ms.clear();
    orbit.clear();
    const double cpu0 = CpuMs();
    RunRace(
        m,
        [&] {
          const auto t0 = std::chrono::steady_clock::now();
          platform::Engine::Get().Frame(1.0f / 60.0f);
          gl.Finish();
          ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
          hidden += platform::Renderer::lastFrameStats().hiddenRenderers;
          if (m->IsClearDrct()) orbit.push_back(ms.back());
        },
        Window::FromEnvironment());
    cpu = CpuMs() - cpu0;
    raceSeconds = Game07Manager::blockDownTimer();
    platform::Engine::Reset();
  }
  gl.Destroy();
  if (ms.empty()) return;
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double v : ms) sum += v;
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
  state.counters["p95_ms"] = sorted[static_cast<size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
  state.counters["max_ms"] = sorted.back();
  double orbitSum = 0;
  for (double v : orbit) orbitSum += v;
  state.counters["orbit_ms"] = orbit.empty() ? 0.0 : orbitSum / static_cast<double>(orbit.size());
  state.counters["cpu_ms"] = cpu / static_cast<double>(ms.size());
  state.counters["hidden"] = hidden / static_cast<double>(ms.size());
  state.counters["race_s"] = raceSeconds;
  state.counters["peak_rss_MB"] = PeakRssMb();
}
// {seed, MSAA samples, width}: software rasterisers pay for every sample, so the figure is taken
// without.
BENCHMARK(BM_RaceRenderTower4)
    ->ArgNames({"seed", "msaa", "width"})
    ->Args({77, 0, 540})
    ->Args({77, 0, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
