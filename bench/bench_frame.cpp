// One engine frame with 1,000 active objects, each with one ticking component (both tick phases,
// no drawing). Run: build/bench/bench_frame
#include <benchmark/benchmark.h>

#include "platform/core/Core.h"

namespace {

class Spinner : public platform::Component {
 public:
  float angle = 0;

 protected:
  void OnTick() override { angle += 90.0f * platform::Time::deltaTime(); }
  void OnLateTick() override {
    if (angle > 360.0f) angle -= 360.0f;
  }
};

void BM_Frame1000Objects(benchmark::State& state) {
  platform::Engine::Reset();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) platform::GameObject::Create("spinner")->AddComponent<Spinner>();
  auto& engine = platform::Engine::Get();
  engine.Frame(1.0f / 60.0f);  // starts
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * count);
  platform::Engine::Reset();
}
BENCHMARK(BM_Frame1000Objects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
