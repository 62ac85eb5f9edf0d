#include "race/Game07TowerLook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/ImageData.h"

namespace Game07SceneGroup {

using platform::Color;
using Pattern = Game07TowerLook::Pattern;

namespace {

const Game07TowerLook LOOKS[] = {
    // Tower 1: a clear blue day over a blue brick tower.
    {Color::Bytes(70, 150, 235), Color::Bytes(206, 234, 252), Color::Bytes(128, 198, 120), Color::Bytes(120, 150, 215),
     Pattern::Bricks},
    // Tower 2: a green checked tower on a mint morning.
    {Color::Bytes(60, 180, 170), Color::Bytes(214, 246, 222), Color::Bytes(150, 200, 90), Color::Bytes(96, 170, 110),
     Pattern::Checks},
    // Tower 3: an orange banded tower at sunset over sand.
    {Color::Bytes(240, 120, 90), Color::Bytes(255, 222, 170), Color::Bytes(226, 190, 130), Color::Bytes(220, 130, 70),
     Pattern::Bands},
    // Tower 4: a violet tower of diamonds at dusk.
    {Color::Bytes(90, 70, 170), Color::Bytes(226, 196, 240), Color::Bytes(120, 150, 150), Color::Bytes(140, 100, 190),
     Pattern::Diamonds},
    // Tower 5: a red striped tower under a rose night sky over dark rock.
    {Color::Bytes(60, 40, 110), Color::Bytes(250, 176, 186), Color::Bytes(120, 100, 110), Color::Bytes(200, 70, 80),
     Pattern::Stripes},
};
constexpr int LOOK_COUNT = static_cast<int>(sizeof LOOKS / sizeof LOOKS[0]);

// Grey level (0..1, 1 white) of the pattern at (u, v) in one tile, both in [0, 1).
float PatternAt(Pattern p, float u, float v) {
  const float line = 0.08f;  // the width of a line, in tiles
  switch (p) {
    case Pattern::Bricks: {  // two courses a tile, the upper one shifted by half a brick
      const float cv = std::fmod(v * 2.0f, 1.0f);
      const float cu = std::fmod(u + (v >= 0.5f ? 0.5f : 0.0f), 1.0f);
      return (cv < line * 2.0f || cu < line) ? 0.62f : 1.0f;
    }
    case Pattern::Checks: return ((u < 0.5f) != (v < 0.5f)) ? 0.8f : 1.0f;
    case Pattern::Bands:  // a light band over each cell's foot
      return v < 0.3f ? 1.0f : (v < 0.3f + line ? 0.6f : 0.84f);
    case Pattern::Diamonds: {
      const float d = std::fabs(u - 0.5f) + std::fabs(v - 0.5f);
      return d < 0.42f ? 1.0f : (d < 0.42f + line ? 0.62f : 0.82f);
    }
    case Pattern::Stripes:  // leaning stripes, a half tile apart
      return std::fmod(u + v, 0.5f) < 0.2f ? 0.74f : 1.0f;
  }
  return 1.0f;
}

}  // namespace

const Game07TowerLook& Game07TowerLook::Of(int stageIdx) { return LOOKS[std::clamp(stageIdx, 0, LOOK_COUNT - 1)]; }

platform::TexturePtr Game07TowerLook::PatternTexture(Pattern pattern) {
  const int n = 64;
  platform::ImageData img{n, n, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float g = PatternAt(pattern, (x + 0.5f) / n, (y + 0.5f) / n);
      uint8_t* px = &img.rgba[(y * n + x) * 4];
      px[0] = px[1] = px[2] = static_cast<uint8_t>(g * 255.0f + 0.5f);
      px[3] = 255;
    }
  return platform::Texture::FromImage(std::move(img), platform::TextureFilter::Nearest, platform::TextureWrap::Repeat);
}

}  // namespace Game07SceneGroup
