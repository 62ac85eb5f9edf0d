// The sound service's costs: a ball's landing sound (lookup and channel restart), a rate-limited
// burst of button sounds, and the audio frame update with many positional channels. The silent
// backend stands in for the device, so this is the game's side only. Run: build/bench/bench_sound
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/assets/AssetPaths.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Core.h"
#include "sound_vibration/SoundManager.h"

namespace {

// 0.3 s of silence as a 16-bit mono WAV: enough for the manager to register every effect.
void WriteSilentWav(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return;
  const unsigned rate = 44100, bytes = rate * 3 / 10 * 2;
  const unsigned header[] = {36 + bytes, 16, 0x00010001, rate, rate * 2, 0x00100002};
  std::fwrite("RIFF", 1, 4, f);
  std::fwrite(&header[0], 4, 1, f);
  std::fwrite("WAVEfmt ", 1, 8, f);
  std::fwrite(&header[1], 4, 5, f);
  std::fwrite("data", 1, 4, f);
  std::fwrite(&bytes, 4, 1, f);
  for (unsigned i = 0; i < bytes; ++i) std::fputc(0, f);
  std::fclose(f);
}

struct SoundWorld {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "ballspire-bench-sound";
  SoundManagerGroup::SoundManager* sm = nullptr;
  SoundWorld() {
    for (int i = 1; i <= 14; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "s_%02d.wav", i);
      WriteSilentWav(dir / "Sound/SE/Game07" / name);
    }
    platform::SetAssetRoot(dir.string());
    platform::Log::SetEcho(false);
    platform::Engine::Reset();
    platform::Audio::Start(platform::CreateSilentAudioBackend());
    sm = platform::GameObject::Create("SoundManager")->AddComponent<SoundManagerGroup::SoundManager>();
  }
  ~SoundWorld() {
    platform::Engine::Reset();
    platform::Audio::Shutdown();
    std::filesystem::remove_all(dir);
  }
};

void BM_LandingSoundRestartsTheBallChannel(benchmark::State& state) {
  SoundWorld w;
  auto* ball = platform::GameObject::Create("ball")->AddComponent<platform::AudioSource>();
  ball->SetSpatial(true);
  for (auto _ : state) w.sm->PlayAlnSE(ball, "JUMP1", 1, true);
}
BENCHMARK(BM_LandingSoundRestartsTheBallChannel);

void BM_RateLimitedButtonSound(benchmark::State& state) {
  SoundWorld w;
  w.sm->PlayCmnSE("TAP");
  for (auto _ : state) w.sm->PlayCmnSE("TAP");  // swallowed by the 0.05 s limit
}
BENCHMARK(BM_RateLimitedButtonSound);

// One frame with N positional channels, each playing a looped sound.
void BM_AudioFrame(benchmark::State& state) {
  SoundWorld w;
  platform::GameObject* cam = platform::GameObject::Create("camera");
  cam->AddComponent<platform::AudioListener>();
  const int count = static_cast<int>(state.range(0));
  auto clip = platform::SoundClip::FromSamples("tone", std::vector<int16_t>(44100 * 2, 1000));
  for (int i = 0; i < count; ++i) {
    auto* as = platform::GameObject::Create("ball")->AddComponent<platform::AudioSource>();
    as->SetSpatial(true);
    as->transform().SetPosition({static_cast<float>(i % 8), static_cast<float>(i), 3});
    as->SetClip(clip);
    as->SetLoop(true);
    as->Play();
  }
  auto& engine = platform::Engine::Get();
  float x = 0;
  for (auto _ : state) {
    cam->transform().SetPosition({x += 0.01f, 0, -10});  // every voice is re-mixed each frame
    engine.Frame(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AudioFrame)->Arg(5)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
