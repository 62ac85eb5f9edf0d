// The title of the "Game07" scene, drawn offscreen at 540 x 960 without multisampling on whatever
// GL the machine has (Mesa's llvmpipe with LP_NUM_THREADS=2 unless set), on a save with every
// tower open. Every frame is Engine::Frame + glFinish.
//   BM_TitleScrolling: the tower list paging back and forth over all five towers, as a player
//     browsing them; reported are the mean and 95th percentile of the frames in which the list
//     moved (the camera gliding, the edges cross-fading, the labels fading).
//   BM_TitleToFirstRaceFrame: from the frame in which Play's click arrives to the first frame
//     drawn with the race on screen (its countdown), on the tallest tower, in wall-clock ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "platform/storage/Prefs.h"
#include "progression/Game07Scene.h"
#include "progression/LocalUserData.h"
#include "race/Game07Manager.h"
#include "scenes/Scenes.h"
#include "shell/CommonScene.h"
#include "shell/Transition.h"
#include "ui/SnapScrollRect.h"

namespace {

using namespace Game07SceneGroup;
using LocalUserDataGroup::LocalUserData;

constexpr float DT = 1.0f / 60.0f;

// A fresh save of rank 20 (all towers open), the scene loaded and its title up and uncovered.
Game07Scene* LoadTitle(platform::OffscreenGl& gl, int stage) {
  platform::Engine::Reset();
  platform::Input::SetScreenSize(540, 960);
  platform::Prefs::DeleteAll();
  LocalUserData::LoadAll();
  LocalUserData::_g07Rank = 20;
  LocalUserData::SaveG07Rank();
  LocalUserData::_g07LookTutoFlag = true;
  LocalUserData::SaveG07LookTutoFlag();
  CommonSceneGroup::CommonScene::ResetInitForNewRun();
  scenes::RegisterScenes();
  platform::Renderer::Install();
  Game07Scene::_launchRequest = {stage, false};
  platform::Engine::Get().RequestLoad("Game07", platform::LoadSceneMode::Single);
  platform::Engine::Get().ProcessSceneLoads();
  for (int i = 0; i < 240; ++i) {
    platform::Engine::Get().Frame(DT);
    gl.Finish();
    Game07Scene* s = Game07Scene::Instance();
    if (s && s->IsTitleIdle() && CommonSceneGroup::Transition::IsEndClose()) return s;
  }
  return nullptr;
}

// 540 x 960 without multisampling, on two rasteriser threads unless LP_NUM_THREADS says otherwise.
bool StartGl(benchmark::State& state, platform::OffscreenGl& gl) {
  setenv("LP_NUM_THREADS", "2", 0);
  if (gl.Create(540, 960, 0)) return true;
  state.SkipWithError("no offscreen OpenGL");
  return false;
}

struct Figures {
  double mean = 0, p95 = 0, max = 0;
};

Figures Summarise(std::vector<double> ms) {
  Figures f;
  if (ms.empty()) return f;
  for (double v : ms) f.mean += v;
  f.mean /= static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  f.p95 = ms[static_cast<size_t>(0.95 * static_cast<double>(ms.size() - 1))];
  f.max = ms.back();
  return f;
}

void BM_TitleScrolling(benchmark::State& state) {
  platform::OffscreenGl gl;
  if (!StartGl(state, gl)) return;
  std::vector<double> ms;
  for (auto _ : state) {
    Game07Scene* s = LoadTitle(gl, 0);
    if (!s) {
      state.SkipWithError("the title never came up");
      break;
    }
    ms.clear();
    int dir = 1;
    for (int f = 0; f < 1200; ++f) {
      SnapScrollRectGroup::SnapScrollRect* list = s->_srStageSel;
      if (list->isSnapFit()) {
        if (!list->StepPage(dir)) {
          dir = -dir;
          list->StepPage(dir);
        }
      }
      const auto t0 = std::chrono::steady_clock::now();
      platform::Engine::Get().Frame(DT);
      gl.Finish();
      const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      if (list->isChangeScrollPrm()) ms.push_back(t);
    }
  }
  const Figures f = Summarise(ms);
  state.counters["frames"] = static_cast<double>(ms.size());
  state.counters["mean_ms"] = f.mean;
  state.counters["p95_ms"] = f.p95;
  state.counters["max_ms"] = f.max;
  platform::Engine::Reset();
  gl.Destroy();
}
BENCHMARK(BM_TitleScrolling)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TitleToFirstRaceFrame(benchmark::State& state) {
  platform::OffscreenGl gl;
  if (!StartGl(state, gl)) return;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    Game07Scene* s = LoadTitle(gl, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    if (!s) {
      state.SkipWithError("the title never came up");
      break;
    }
    Game07Manager* m = Game07Manager::Get();
    const auto t0 = std::chrono::steady_clock::now();
    s->OnClickButtonTitlePlay();  // as the click's UI event would, before the frame's ticks
    for (int f = 0; f < 60 && !m->IsCountdown(); ++f) {
      platform::Engine::Get().Frame(DT);
      gl.Finish();
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    platform::Engine::Reset();
    state.ResumeTiming();
  }
  const Figures f = Summarise(ms);
  state.counters["mean_ms"] = f.mean;
  state.counters["max_ms"] = f.max;
  gl.Destroy();
}
// The tallest tower (150 floors) has the most blocks to build.
BENCHMARK(BM_TitleToFirstRaceFrame)->ArgName("stage")->Arg(0)->Arg(4)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
