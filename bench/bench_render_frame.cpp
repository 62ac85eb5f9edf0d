// One frame like a race's, drawn offscreen on whatever GL the machine has (Mesa's llvmpipe here,
// with LP_NUM_THREADS=2 unless set): 700 instanced lit blocks, 5 balls of ~500 triangles, one
// particle effect, 200 alpha-blended UI quads over about half the screen and 30 text labels.
// Each iteration is Engine::Frame + glFinish, so the GPU's work is counted. Reported: mean and
// p95 in milliseconds, at 540 x 960 and 1080 x 1920, with and without 4x MSAA.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

using namespace platform;

namespace {

void BuildRaceLikeFrame() {
  BuildScope scope;
  GameObject* camObj = GameObject::Create("Camera");
  camObj->transform().SetPosition({0, 22, -34});
  camObj->transform().LookAt({0, 22, 0});
  Camera* cam = camObj->AddComponent<Camera>();
  cam->SetFieldOfView(75);
  cam->SetBackgroundColor(Color::Bytes(126, 200, 245));
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();

  // The tower: 16 blocks a row, two block materials, one mesh.
  const float radius = 8.0f / PI;
  auto block = Mesh::Create(primitives::CylinderSegment(radius - 1, radius, 22.5f, 1, 2));
  MaterialPtr mats[2] = {Material::Create(Color::Bytes(255, 140, 110)), Material::Create(Color::Bytes(255, 230, 160))};
  GameObject* tower = GameObject::Create("Tower");
  for (int i = 0; i < 700; ++i) {
    GameObject* b = GameObject::Create("Block", &tower->transform());
    b->transform().SetLocalPosition({0, i / 16 + 0.5f, 0});
    b->transform().SetLocalEulerAngles({0, (i % 16) * 22.5f, 0});
    b->AddComponent<MeshRenderer>(block, mats[(i + i / 16) % 2]);
  }
  // Five balls, ~500 triangles each, each its own colour.
  auto ball = Mesh::Create(primitives::Sphere(0.5f, 24, 12));
  for (int i = 0; i < 5; ++i) {
    GameObject* b = GameObject::Create("Ball");
    b->transform().SetPosition({-3.0f + 1.5f * i, 18.0f + i, -radius - 0.6f});
    b->AddComponent<MeshRenderer>(ball, Material::Create(Color(0.9f, 0.2f + 0.15f * i, 0.3f)));
  }
  GameObject* fx = GameObject::Create("Sparks");
  fx->transform().SetPosition({0, 20, -radius - 1});
  fx->transform().SetEulerAngles({-90, 0, 0});
  ParticleSettings ps;
  ps.rate = 60;
  ps.lifetime = 1;
  fx->AddComponent<ParticleSystem>(ps);

  // HUD: 200 translucent quads of 72 x 72 canvas units (half of the 1080 x 1920 layout), 30 labels.
  Canvas* canvas = CreateCanvas("Hud");
  Transform* root = &canvas->transform();
  for (int i = 0; i < 200; ++i) {
    RectTransform* rt = CreateUiObject("Quad", root);
    rt->Place({0, 0}, {72, 72}, {40.0f + (i % 13) * 78.0f, 40.0f + (i / 13) * 78.0f}, {0, 0});
    rt->gameObject().AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.35f));
  }
  for (int i = 0; i < 30; ++i) {
    RectTransform* rt = CreateUiObject("Label", root);
    rt->Place({0, 1}, {480, 60}, {40.0f + (i % 2) * 520.0f, -60.0f - (i / 2) * 64.0f}, {0, 1});
    Text* t = rt->gameObject().AddComponent<Text>();
    t->SetText("RANK " + std::to_string(i + 1) + "  1,234 COINS");
    t->SetFontSize(44);
    t->SetColor(Color::Bytes(48, 52, 70));
  }
}

void BM_RaceFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int samples = static_cast<int>(state.range(2));
  OffscreenGl gl;
  if (w == 0)
    Input::SetScreenSize(540, 960);  // the engine's own CPU work alone: no context at all
  else if (!gl.Create(w, h, samples)) {
    state.SkipWithError(("no offscreen GL: " + gl.error()).c_str());
    return;
  }
  Engine::Reset();
  Renderer::Install();
  BuildRaceLikeFrame();
  for (int i = 0; i < 10; ++i) {  // warm-up: uploads, shader compiles, glyph rasterising
    Engine::Get().Frame(1.0f / 60);
    gl.Finish();
  }
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Engine::Get().Frame(1.0f / 60);
    gl.Finish();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (double m : ms) sum += m;
  state.counters["mean_ms"] = ms.empty() ? 0 : sum / ms.size();
  state.counters["p95_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, static_cast<size_t>(ms.size() * 0.95))];
  state.counters["draws"] = Renderer::lastFrameStats().drawCalls;
  state.counters["visible"] = Renderer::lastFrameStats().visibleRenderers;
  state.SetLabel(gl.rendererName() + ", " + std::to_string(gl.samples()) + "x MSAA");
  Engine::Reset();
}

}  // namespace

// Arguments: width, height, MSAA samples. 0 samples is what the window picks on a software
// rasteriser (gl::ChooseSamples); 4 is what it picks on a GPU. 0 x 0: no context, the engine's
// own CPU work alone.
BENCHMARK(BM_RaceFrame)
    ->ArgNames({"w", "h", "msaa"})
    ->Args({540, 960, 0})
    ->Args({540, 960, 4})
    ->Args({1080, 1920, 0})
    ->Args({1080, 1920, 4})
    ->Args({0, 0, 0})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);  // the figure the targets are set for
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
