#pragma once
// Small generated sounds for the audio tests (the game's packaged sounds come from elsewhere).
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace testwav {

// A 16-bit PCM WAV of a sine tone; `peak` is the amplitude in full scale (0-1).
inline bool WriteTone(const std::string& path, double seconds, double hz = 440.0, double peak = 0.5, int rate = 44100,
                      int channels = 1) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const auto frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t data = frames * static_cast<uint32_t>(channels) * 2;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
  };
  std::fputs("RIFF", f);
  u32(36 + data);
  std::fputs("WAVEfmt ", f);
  u32(16);
  u16(1);
  u16(static_cast<uint32_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint32_t>(channels * 2));
  u16(16);
  std::fputs("data", f);
  u32(data);
  for (uint32_t i = 0; i < frames; ++i) {
    auto s = static_cast<int16_t>(std::lround(peak * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(s));
  }
  return std::fclose(f) == 0;
}

// Interleaved stereo samples at 44100 Hz of a constant level, for clips made in memory.
inline std::vector<int16_t> Constant(double seconds, double level = 0.5) {
  return std::vector<int16_t>(static_cast<size_t>(seconds * 44100) * 2, static_cast<int16_t>(level * 32767));
}

// A fresh folder under the system's temp folder for one test.
inline std::string TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("ballspire-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

}  // namespace testwav
