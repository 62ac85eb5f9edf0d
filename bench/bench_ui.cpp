// CPU cost of the UI toolkit on a race-like HUD, no GPU: painting 200 sliced panels and 30
// labels into the draw list, one pointer raycast through it, and re-laying out a counter label.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

// Begins with a reset engine so that each benchmark gets the same HUD, and leaves that HUD alive
// in the engine; the benchmarks reset again once they finish.
Canvas* MakeHud() {
  Engine::Reset();
  Input::SetScreenSize(540, 960);
  Canvas* canvas = CreateCanvas("Hud");
  for (int i = 0; i < 200; ++i) {
    RectTransform* rt = CreateUiObject("Panel", &canvas->transform());
    // Ten columns by twenty rows. Panels of 180 x 120 on a 100 x 90 step overlap their neighbours
    // by 80 across and 30 down; the last, i = 199, lands at (450, 810).
    rt->Place({0.5f, 0.5f}, {180, 120}, {-450.0f + (i % 10) * 100.0f, -900.0f + (i / 10) * 90.0f});
    rt->gameObject().AddComponent<Image>()->SetRoundedRect(24, Color(1, 1, 1, 0.8f));
  }
  for (int i = 0; i < 30; ++i) {
    RectTransform* rt = CreateUiObject("Label", &canvas->transform());
    rt->Place({0.5f, 0.5f}, {500, 60}, {-250.0f + (i % 2) * 500.0f, -900.0f + (i / 2) * 120.0f});
    Text* t = rt->gameObject().AddComponent<Text>();
    t->SetFontSize(44);
    t->SetText("RANK " + std::to_string(i + 1) + "  1,234 COINS");
    if (i % 3 == 0) t->SetShadow(Color(0, 0, 0, 0.4f), {3, -3});
  }
  return canvas;
}

void BM_PaintHud(benchmark::State& state) {
  MakeHud();
  UiPainter painter;
  for (auto _ : state) {
    Canvas::PaintAll(painter);
    // Keeps the compiler from treating the painted vertices as unused.
    benchmark::DoNotOptimize(painter.list().vertices.data());
  }
  state.counters["quads"] = static_cast<double>(painter.quadCount());
  Engine::Reset();
}
BENCHMARK(BM_PaintHud)->Unit(benchmark::kMicrosecond);

void BM_RaycastHud(benchmark::State& state) {
  MakeHud();
  float x = 0;
  for (auto _ : state) {
    // The pointer moves 7 pixels per cast along mid-height and returns to 0 once past 539, so the
    // cost is not that of a single spot.
    x = x > 539 ? 0 : x + 7;
    benchmark::DoNotOptimize(EventSystem::RaycastTopmost({x, 480}));
  }
  Engine::Reset();
}
BENCHMARK(BM_RaycastHud)->Unit(benchmark::kMicrosecond);

void BM_CounterLabelRelayout(benchmark::State& state) {
  Canvas* canvas = MakeHud();
  RectTransform* rt = CreateUiObject("Coins", &canvas->transform());
  Text* t = rt->gameObject().AddComponent<Text>();
  int n = 0;
  for (auto _ : state) {
    // The text differs from the previous pass, so the last layout cannot simply be reused; the
    // modulo keeps it to six digits.
    t->SetText(std::to_string(++n % 1000000));
    benchmark::DoNotOptimize(t->preferredWidth());
    benchmark::DoNotOptimize(t->glyphs().size());
  }
  Engine::Reset();
}
BENCHMARK(BM_CounterLabelRelayout);

}  // namespace

BENCHMARK_MAIN();
