#pragma once
// A soft blob shadow under each racing ball, on the top of the block (or the ground) straight
// below it in its column: one flat quad each, darker and wider the nearer the ball is to it, so a
// player sees where and when a ball will land. Presentation only: it reads the race and writes
// nothing back. The quads are children of the race manager's object (the tower's frame), hidden
// while no race is up.
#include <array>

#include "platform/core/Core.h"
#include "platform/render/Material.h"

namespace Game07SceneGroup {

class Game07Manager;
class Game07Terrain;

class Game07BallShadows : public platform::Component {
 public:
  static constexpr float SHADOW_SIZE = 0.62f;        // units across, the ball resting on the block
  static constexpr float SHADOW_MIN_SCALE = 0.55f;   // of that size at SHADOW_FADE_HEIGHT and above
  static constexpr float SHADOW_ALPHA = 0.42f;       // resting
  static constexpr float SHADOW_FADE_HEIGHT = 4.0f;  // units above the surface where it is faintest
  static constexpr float SHADOW_LIFT = 0.015f;       // units above the surface, clear of its depth
  static constexpr int SHADOW_MAX = 5;               // one a ball

  explicit Game07BallShadows(Game07Manager* manager);

  // Height (virtual y) of the surface under virtual (posX, posY): the top of the highest solid
  // cell at or below it in its column, 0 (the ground) when there is none.
  static float SurfaceBelow(const Game07Terrain& terrain, float posX, float posY);

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  platform::Ref<Game07Manager> _manager;
  std::array<platform::Ref<platform::GameObject>, SHADOW_MAX> _shadows;
  std::array<platform::MaterialPtr, SHADOW_MAX> _materials;
};

}  // namespace Game07SceneGroup
