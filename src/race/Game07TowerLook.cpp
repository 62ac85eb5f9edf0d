#include "race/Game07TowerLook.h"

#include <algorithm>
#include <string>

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

// Grey level (0..1, 1 white) of each pattern at (u, v) in one tile, both in [0, 1), v down from
// the tile's top, in GLSL. A line is 0.08 of a tile wide.
const char* PatternGrey(Pattern p) {
  switch (p) {
    case Pattern::Bricks:  // two courses a tile, the upper one shifted by half a brick
      return "float Grey(float u, float v) {\n"
             "  float cv = fract(v * 2.0), cu = fract(u + (v >= 0.5 ? 0.5 : 0.0));\n"
             "  return (cv < 0.16 || cu < 0.08) ? 0.62 : 1.0;\n"
             "}\n";
    case Pattern::Checks: return "float Grey(float u, float v) { return ((u < 0.5) != (v < 0.5)) ? 0.8 : 1.0; }\n";
    case Pattern::Bands:  // a light band over each cell's foot
      return "float Grey(float u, float v) { return v < 0.3 ? 1.0 : (v < 0.38 ? 0.6 : 0.84); }\n";
    case Pattern::Diamonds:
      return "float Grey(float u, float v) {\n"
             "  float d = abs(u - 0.5) + abs(v - 0.5);\n"
             "  return d < 0.42 ? 1.0 : (d < 0.5 ? 0.62 : 0.82);\n"
             "}\n";
    case Pattern::Stripes:  // leaning stripes, a half tile apart
      return "float Grey(float u, float v) { return mod(u + v, 0.5) < 0.2 ? 0.74 : 1.0; }\n";
  }
  return "float Grey(float u, float v) { return 1.0; }\n";
}

}  // namespace

const Game07TowerLook& Game07TowerLook::Of(int stageIdx) { return LOOKS[std::clamp(stageIdx, 0, LOOK_COUNT - 1)]; }

std::shared_ptr<const std::string> Game07TowerLook::PatternShader(Pattern pattern) {
  // Worked out where a 64 x 64 texel picture of the tile, sampled nearest, would have its texel
  // centres, in the 255 grey steps such a picture has: a tile is about as many pixels across as it
  // would have texels.
  return std::make_shared<const std::string>(std::string(PatternGrey(pattern)) +
                                             "vec4 Pattern(vec2 uv) {\n"
                                             "  vec2 t = (floor(fract(uv) * 64.0) + 0.5) / 64.0;\n"
                                             "  float g = floor(Grey(t.x, 1.0 - t.y) * 255.0 + 0.5) / 255.0;\n"
                                             "  return vec4(g, g, g, 1.0);\n"
                                             "}\n");
}

}  // namespace Game07SceneGroup
