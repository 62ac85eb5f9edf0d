// The game's sound effects, synthesised: short, clean, peaks at -3 dBFS, faded at both ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Generator.h"
#include "content/AssetCatalogue.h"

namespace gen {
namespace {

constexpr int RATE = 44100;
constexpr float TAU = 2.0f * PI;

using Buffer = std::vector<float>;

// Deterministic noise: the same bytes on every run.
struct Noise {
  uint32_t s;
  explicit Noise(uint32_t seed) : s(seed) {}
  float Next() {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits, which a float holds exactly, scaled to run from -1 to just under 1.
    return float(s >> 8) / float(1u << 23) - 1.0f;
  }
};

// Starts silent because Tone and NoiseBand add to what is there, which lets the makers layer
// sounds.
Buffer Make(float seconds) { return Buffer(size_t(seconds * RATE), 0.0f); }
float T(size_t i) { return float(i) / RATE; }

// A tone whose frequency follows f(t) (phase accumulated, so sweeps stay smooth).
void Tone(Buffer& b, float start, float length, const std::function<float(float)>& freq,
          const std::function<float(float)>& amp, const std::vector<float>& partials = {1.0f}) {
  // Counted in cycles, not radians, and in double so that small steps aren't lost as it grows.
  double phase = 0;
  size_t i0 = size_t(start * RATE), n = size_t(length * RATE);
  // Samples past the buffer's end are dropped, so a sound may be longer than its buffer.
  for (size_t i = 0; i < n && i0 + i < b.size(); ++i) {
    float t = T(i);
    // At 441 Hz each sample moves the phase on by 0.01 cycles.
    phase += double(freq(t)) / RATE;
    float v = 0;
    // partials[k] is the level of harmonic k + 1, so {1, 0, 0.3} is the fundamental plus the
    // third.
    for (size_t k = 0; k < partials.size(); ++k) v += partials[k] * std::sin(float(TAU * phase * double(k + 1)));
    b[i0 + i] += v * amp(t);
  }
}

// A bell-like note: a few inharmonic partials, each decaying at its own rate.
void Bell(Buffer& b, float start, float freq, float gain, float decay) {
  const float ratio[] = {1.0f, 2.0f, 3.01f, 4.2f};
  const float level[] = {1.0f, 0.45f, 0.2f, 0.1f};
  for (int k = 0; k < 4; ++k) {
    // Higher partials die sooner: for decay 0.18 they get 0.18, 0.1, 0.069 and 0.053.
    float d = decay / (1.0f + k * 0.8f);
    // After four decays the fundamental is down to about 2 percent, so little is cut off at the
    // end; the 3 ms ramp softens the start.
    Tone(
        b, start, decay * 4.0f, [=](float) { return freq * ratio[k]; },
        [=](float t) { return gain * level[k] * std::exp(-t / d) * std::min(1.0f, t / 0.003f); });
  }
}

// Filtered noise; `shape` gives its loudness over time, `cutoff` a one-pole band (Hz, low and high).
void NoiseBand(Buffer& b, float start, float length, uint32_t seed, float lowCut, float highCut,
               const std::function<float(float)>& shape) {
  Noise n(seed);
  float lp = 0, lp2 = 0;
  // Smoothing factors for the two one-pole filters: 7000 Hz gives about 0.63 and 1500 Hz about
  // 0.19. The higher the cutoff, the closer the filter follows the noise.
  float aHigh = 1.0f - std::exp(-TAU * highCut / RATE), aLow = 1.0f - std::exp(-TAU * lowCut / RATE);
  size_t i0 = size_t(start * RATE), count = size_t(length * RATE);
  for (size_t i = 0; i < count && i0 + i < b.size(); ++i) {
    float x = n.Next();
    lp += aHigh * (x - lp);    // below highCut
    lp2 += aLow * (lp - lp2);  // what is below lowCut, removed
    b[i0 + i] += (lp - lp2) * shape(T(i));
  }
}

// The ramp and the decay both start at t = 0, so the peak falls short of 1: attack 0.002 with
// decay 0.05 reaches 0.96. attack must be above zero.
float Env(float t, float attack, float decay) { return std::min(1.0f, t / attack) * std::exp(-t / decay); }

// Peak to -3 dBFS, fades of 4 ms in and 12 ms out so neither end clicks, then 16-bit.
std::vector<int16_t> Finish(Buffer b) {
  // Fades come before the peak search, so a peak inside a fade can't leave the result too quiet.
  // Both start from 0, which makes the first and last samples exactly zero.
  size_t fadeIn = size_t(0.004f * RATE), fadeOut = size_t(0.012f * RATE);
  for (size_t i = 0; i < fadeIn && i < b.size(); ++i) b[i] *= float(i) / fadeIn;
  for (size_t i = 0; i < fadeOut && i < b.size(); ++i) b[b.size() - 1 - i] *= float(i) / fadeOut;
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  // Whatever level a maker reaches is rescaled here, so gains in the makers matter only relative
  // to each other. A silent buffer stays silent instead of dividing by zero.
  float gain = peak > 0 ? 0.7079458f / peak : 0.0f;
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) out[i] = int16_t(std::lround(std::clamp(b[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return out;
}

bool WriteWav(const std::string& file, const std::vector<int16_t>& s) {
  std::vector<unsigned char> d;
  // Values are split into bytes by shifting, so the file is little-endian whatever the machine's
  // byte order.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) d.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) { d.push_back(uint8_t(v)), d.push_back(uint8_t(v >> 8)); };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) d.push_back(uint8_t(t[i]));
  };
  uint32_t bytes = uint32_t(s.size() * 2);
  // The RIFF size counts what follows its own field: 4 for WAVE, 24 for the fmt chunk and 8 for
  // the data header make 36, plus the samples.
  tag("RIFF"), u32(36 + bytes), tag("WAVE");
  // Going stereo would mean changing the channel count, the bytes per second and the bytes per
  // frame together.
  tag("fmt "), u32(16), u16(1), u16(1), u32(RATE), u32(RATE * 2), u16(2), u16(16);
  tag("data"), u32(bytes);
  for (int16_t v : s) u16(uint16_t(v));
  return WriteFile(file, d);
}

// --- the effects ---

Buffer Tap() {  // a soft, short click
  Buffer b = Make(0.07f);
  Tone(
      b, 0, 0.07f, [](float t) { return 1500.0f - 4000.0f * t; }, [](float t) { return Env(t, 0.001f, 0.012f); },
      {1.0f, 0.2f});
  NoiseBand(b, 0, 0.02f, 11, 1500, 7000, [](float t) { return 0.25f * Env(t, 0.0005f, 0.003f); });
  return b;
}

Buffer Bounce(float f0, float f1, float length, float sparkle) {  // a springy rising boing
  Buffer b = Make(length + 0.05f);
  Tone(
      b, 0, length,
      [=](float t) {
        float k = t / length;
        // The square root puts most of the rise early: from 330 to 620 Hz, the pitch is already at
        // 475 a quarter of the way in.
        return f0 + (f1 - f0) * std::sqrt(k);
      },
      [=](float t) { return Env(t, 0.004f, length * 0.45f); }, {1.0f, 0.35f, 0.12f});
  Tone(
      b, 0, 0.06f, [](float t) { return 140.0f - 600.0f * t; }, [](float t) { return 0.6f * Env(t, 0.002f, 0.02f); });
  if (sparkle > 0) {
    Bell(b, length * 0.35f, f1 * 2.0f, 0.25f * sparkle, 0.06f);
    Bell(b, length * 0.55f, f1 * 2.5f, 0.2f * sparkle, 0.06f);
  }
  return b;
}

Buffer Thud() {  // a blunt knock on a block
  Buffer b = Make(0.2f);
  Tone(
      b, 0, 0.2f, [](float t) { return 120.0f - 250.0f * t; }, [](float t) { return Env(t, 0.002f, 0.05f); },
      {1.0f, 0.3f});
  NoiseBand(b, 0, 0.08f, 5, 60, 900, [](float t) { return 0.7f * Env(t, 0.001f, 0.015f); });
  return b;
}

Buffer Deflate() {  // air leaking as the ball sinks
  Buffer b = Make(0.8f);
  // Falls exponentially from 620 Hz to 12 percent of it, about 74 Hz, with a 14 Hz wobble of 6
  // percent on top.
  Tone(
      b, 0, 0.8f, [](float t) { return 620.0f * std::pow(0.12f, t / 0.8f) * (1.0f + 0.06f * std::sin(TAU * 14 * t)); },
      [](float t) { return std::min(1.0f, t / 0.02f) * (1.0f - t / 0.8f); }, {1.0f, 0.5f, 0.25f, 0.12f});
  NoiseBand(b, 0, 0.8f, 9, 800, 5000, [](float t) { return 0.2f * (1.0f - t / 0.8f); });
  return b;
}

Buffer SparkleWhoosh() {  // a jump item: an upward whoosh with twinkles
  Buffer b = Make(0.6f);
  // The squared sine swells from nothing to 0.8 at 0.25 s and is back to nothing at 0.5 s.
  NoiseBand(b, 0, 0.5f, 21, 400, 6000,
            [](float t) { return 0.8f * std::sin(PI * t / 0.5f) * std::sin(PI * t / 0.5f); });
  const float notes[] = {1568.0f, 1976.0f, 2349.0f, 3136.0f};
  for (int i = 0; i < 4; ++i) Bell(b, 0.06f + 0.07f * i, notes[i], 0.35f, 0.07f);
  return b;
}

Buffer CoinChime() {  // two bright notes, the second held
  Buffer b = Make(0.45f);
  Tone(
      b, 0, 0.08f, [](float) { return 987.77f; }, [](float t) { return Env(t, 0.002f, 0.2f); }, {1.0f, 0.0f, 0.3f});
  Tone(
      b, 0.075f, 0.37f, [](float) { return 1318.5f; }, [](float t) { return Env(t, 0.002f, 0.12f); },
      {1.0f, 0.0f, 0.3f});
  return b;
}

Buffer PaperPickup() {  // a light paper rustle and flick
  Buffer b = Make(0.3f);
  Noise n(77);
  for (int i = 0; i < 9; ++i) {
    // Random offsets of up to 10 ms, and a separate seed for each burst below, keep the nine from
    // sounding like one burst repeated.
    float at = 0.01f + 0.025f * i + 0.01f * std::fabs(n.Next());
    NoiseBand(b, at, 0.04f, 100 + i, 1800, 9000, [](float t) { return 0.6f * Env(t, 0.001f, 0.008f); });
  }
  Tone(
      b, 0.02f, 0.2f, [](float t) { return 700.0f + 900.0f * t; },
      [](float t) { return 0.25f * Env(t, 0.01f, 0.05f); });
  return b;
}

Buffer ClearJingle() {  // about three seconds of bright fanfare
  Buffer b = Make(3.0f);
  const float run[] = {523.25f, 659.25f, 783.99f, 1046.5f, 783.99f, 1046.5f};
  const float at[] = {0.0f, 0.13f, 0.26f, 0.39f, 0.62f, 0.75f};
  for (int i = 0; i < 6; ++i) Bell(b, at[i], run[i], 0.5f, 0.22f);
  const float chord[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
  for (float f : chord) Bell(b, 1.0f, f, 0.3f, 0.45f);
  // Soft steady tones hold the chord under the bells, which fade sooner; they stop at 2.95 s,
  // inside the buffer.
  for (float f : chord)
    Tone(
        b, 1.0f, 1.95f, [=](float) { return f; },
        [](float t) { return 0.12f * std::min(1.0f, t / 0.05f) * std::exp(-t / 0.7f); });
  const float twinkle[] = {2093.0f, 2637.0f, 3136.0f, 2637.0f, 3136.0f, 4186.0f};
  for (int i = 0; i < 6; ++i) Bell(b, 1.1f + 0.17f * i, twinkle[i], 0.12f, 0.08f);
  return b;
}

Buffer DialogPop() {  // a round pop
  Buffer b = Make(0.12f);
  Tone(
      b, 0, 0.12f, [](float t) { return 260.0f + 5000.0f * t; }, [](float t) { return Env(t, 0.002f, 0.03f); },
      {1.0f, 0.15f});
  return b;
}

Buffer ScratchStart() {  // the card comes up: a rising shimmer
  Buffer b = Make(0.7f);
  const float notes[] = {659.25f, 830.61f, 987.77f, 1318.5f};
  // The last bell would ring until 0.84 s; the buffer ends at 0.7 s and Finish fades the cut.
  for (int i = 0; i < 4; ++i) Bell(b, 0.08f * i, notes[i], 0.45f, 0.15f);
  NoiseBand(b, 0, 0.5f, 31, 3000, 12000, [](float t) { return 0.12f * std::sin(PI * t / 0.5f); });
  return b;
}

Buffer Scrape() {  // a coin scraping the foil: two short strokes
  Buffer b = Make(0.26f);
  NoiseBand(b, 0, 0.26f, 41, 1200, 6000, [](float t) {
    // Restarts every 0.12 s, so each stroke swells and dies on its own; the 90 Hz term roughens it
    // between 0.4 and 1 of its level.
    float stroke = std::fmod(t, 0.12f) / 0.12f;
    return 0.8f * std::sin(PI * stroke) * (0.7f + 0.3f * std::sin(TAU * 90 * t));
  });
  return b;
}

Buffer RewardTick() {  // a light tick per arriving reward icon
  Buffer b = Make(0.06f);
  Tone(
      b, 0, 0.06f, [](float) { return 2637.0f; }, [](float t) { return Env(t, 0.001f, 0.012f); }, {1.0f, 0.0f, 0.2f});
  return b;
}


// The file the game's catalogue gives the effect of `key` (under catalogue::SE_FOLDER).
const char* FileOf(const std::string& key) {
  // CMN_SE is searched first, so it wins for a key found in both tables.
  for (const catalogue::SoundEffect& se : catalogue::CMN_SE)
    if (key == se.key) return se.file;
  for (const catalogue::SoundEffect& se : catalogue::ALN_SE)
    if (key == se.key) return se.file;
  return nullptr;
}

}  // namespace

bool GenerateSounds(const std::string& out, std::vector<SoundInfo>& info) {
  const std::pair<const char*, std::function<Buffer()>> makers[] = {
      {"TAP", Tap},
      {"JUMP0", [] { return Bounce(330, 620, 0.18f, 0); }},
      {"JUMP1", [] { return Bounce(420, 880, 0.22f, 0.5f); }},
      {"JUMP2", [] { return Bounce(520, 1240, 0.3f, 1.0f); }},
      {"TOUCH_BLOCK", Thud},
      {"BALL_DEAD", Deflate},
      {"GET_JUMP_ITEM", SparkleWhoosh},
      {"GET_COIN_ITEM", CoinChime},
      {"GET_SCRATCH_ITEM", PaperPickup},
      {"CLEAR_JINGLE", ClearJingle},
      {"OPEN_DIALOG", DialogPop},
      {"SCRATCH_START", ScratchStart},
      {"SCRATCH_TAP", Scrape},
      {"REWARD_EFFECT", RewardTick},
  };
  bool ok = true;
  for (const auto& [key, make] : makers) {
    const char* file = FileOf(key);
    // A missing key fails the run, but the other sounds are still made.
    if (!file) {
      std::fprintf(stderr, "ballspire-assetgen: the catalogue has no sound \"%s\"\n", key);
      ok = false;
      continue;
    }
    const std::string path = std::string(catalogue::SE_FOLDER) + file;
    // The call stands left of ok so that it runs even after an earlier failure.
    ok = MakeDirs((std::filesystem::path(out) / path).parent_path().string()) && ok;
    std::vector<int16_t> s = Finish(make());
    ok = WriteWav(out + "/" + path + ".wav", s) && ok;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    // The floor of 1 keeps the logarithm finite for a silent sound, which reports about -90 dB.
    info.push_back({path, float(s.size()) / RATE, 20.0f * std::log10(std::max(1, peak) / 32767.0f)});
  }
  return ok;
}

}  // namespace gen
