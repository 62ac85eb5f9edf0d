#pragma once
// How each of the five towers looks in a race, so a player knows the tower from one glance: the
// sky's gradient, the ground, the core's colour and pattern, and the light fog that fades the far
// and low parts of the scene toward the sky's foot. Each tower keeps the colour its title model
// and title sky have (blue, green, orange, violet, red). The blocks are the block skin's.
#include <memory>
#include <string>

#include "platform/math/Math.h"

namespace Game07SceneGroup {

struct Game07TowerLook {
  enum class Pattern { Bricks, Checks, Bands, Diamonds, Stripes };

  platform::Color skyTop;
  platform::Color skyBottom;  // also the fog's colour: far things melt into the horizon
  platform::Color ground;
  platform::Color core;  // tints the pattern, which is white with lighter and darker lines
  Pattern pattern;

  // Tower stageIdx's look (0-4; others are clamped into that range).
  static const Game07TowerLook& Of(int stageIdx);
  // The core's pattern: one tile per cell of the tower's surface, grey levels only (the core's
  // colour tints it), repeating: a material's per-pixel pattern (GLSL), crisp like a picture
  // sampled nearest. The core covers half the screen, where a software rasteriser would pay for
  // every texture read.
  static std::shared_ptr<const std::string> PatternShader(Pattern pattern);
  // Fog of the race: none within 12 units (the player's ball and its neighbours stay crisp),
  // FOG_AMOUNT at 120 units and beyond, and the same from 6 to 40 units below the camera.
  static constexpr float FOG_AMOUNT = 0.55f;
  static constexpr float FOG_START = 12.0f, FOG_END = 120.0f;
  static constexpr float FOG_BELOW_START = 6.0f, FOG_BELOW_END = 40.0f;
};

}  // namespace Game07SceneGroup
