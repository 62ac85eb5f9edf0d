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

// Grey level (0..1, 1 white) of each pattern's tile, in GLSL, at the texel of a 64 x 64 picture
// of it that s falls in: s is the place in the tile in texels, x from the tile's left, y up from
// its foot (both in [0, 64)). The tiles are drawn (u, v in [0, 1), v down from the tile's top):
// - bricks: two courses a tile, the lower one (v >= 0.5) shifted by half a brick; a line 0.08 of
//   a tile wide between bricks and over each course (v within 0.08 of its top);
// - checks: four squares, the bottom left and top right darker;
// - bands: light to v = 0.3, a dark line to 0.38, then mid grey: a light band over each foot;
// - diamonds: light where |u - 0.5| + |v - 0.5| < 0.42, a dark line to 0.5, mid grey outside;
// - stripes: leaning stripes, darker where (u + v) mod 0.5 < 0.2.
// Each is worked out on the texel's row and column (k = floor(s)) at its centre, with whole
// numbers where it can: floor(s) < m is s < m. A shift by 32 texels or a sum of them is exact.
const char* PatternGrey(Pattern p) {
  switch (p) {
    case Pattern::Bricks:  // the lower course: rows 0-31, its columns shifted by 32; a course's line: its rows 27-31
      return "float Grey(vec2 s) {\n"
             "  vec2 c = s.y < 32.0 ? vec2(s.x - 32.0, s.y) : vec2(s.x, s.y - 32.0);\n"
             "  return (c.y >= 27.0 || (c.x >= 0.0 && c.x < 5.0)) ? 0.62 : 1.0;\n"
             "}\n";
    case Pattern::Checks: return "float Grey(vec2 s) { return (s.x < 32.0) == (s.y < 32.0) ? 0.8 : 1.0; }\n";
    case Pattern::Bands: return "float Grey(vec2 s) { return s.y >= 45.0 ? 1.0 : (s.y >= 40.0 ? 0.6 : 0.84); }\n";
    case Pattern::Diamonds:  // twice 64 d, a whole number: |k - 31.5| both ways
      return "float Grey(vec2 s) {\n"
             "  vec2 k = abs(floor(s) - 31.5);\n"
             "  float d = k.x + k.y;\n"
             "  return d < 26.5 ? 1.0 : (d < 31.5 ? 0.62 : 0.82);\n"
             "}\n";
    case Pattern::Stripes:  // 64 (u + v) is 64 + kx - ky
      return "float Grey(vec2 s) {\n"
             "  vec2 k = floor(s);\n"
             "  return mod(k.x - k.y, 32.0) < 12.5 ? 0.74 : 1.0;\n"
             "}\n";
  }
  return "float Grey(vec2 s) { return 1.0; }\n";
}

}  // namespace

const Game07TowerLook& Game07TowerLook::Of(int stageIdx) { return LOOKS[std::clamp(stageIdx, 0, LOOK_COUNT - 1)]; }

std::shared_ptr<const std::string> Game07TowerLook::PatternShader(Pattern pattern) {
  // Worked out where a 64 x 64 texel picture of the tile, sampled nearest, would have its texel
  // centres, in the 255 grey steps such a picture has: a tile is about as many pixels across as it
  // would have texels.
  return std::make_shared<const std::string>(std::string(PatternGrey(pattern)) +
                                             "vec4 Pattern(vec2 uv) {\n"
                                             "  float g = floor(Grey(fract(uv) * 64.0) * 255.0 + 0.5) / 255.0;\n"
                                             "  return vec4(g, g, g, 1.0);\n"
                                             "}\n");
}

}  // namespace Game07SceneGroup
