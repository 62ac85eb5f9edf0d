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

class Game07BallShadows : public platform::Component {
 public:
  static constexpr float SHADOW_SIZE = 0.62f;      // units across, the ball resting on the block
  static constexpr float SHADOW_MIN_SCALE = 0.55f;  // of that size at SHADOW_FADE_HEIGHT and above
  static constexpr float SHADOW_ALPHA = 0.42f;     // resting
  static constexpr float SHADOW_FADE_HEIGHT = 4.0f;  // units above the surface where it is faintest
  static constexpr float SHADOW_LIFT = 0.015f;       // units above the surface, clear of its depth

  explicit Game07BallShadows(Game07Manager* manager);

  // Height (virtual y) of the surface under virtual (posX, posY): the top of the highest solid
  // cell at or below it in its column, 0 (the ground) when there is none.
  static float SurfaceBelow(const class Game07Terrain& terrain, float posX, float posY);
  // The shadow object of ball idx (for tests); null before OnCreate.
  platform::GameObject* shadow(int idx) const { return _shadows[idx].get(); }

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  platform::Ref<Game07Manager> _manager;
  std::array<platform::Ref<platform::GameObject>, 5> _shadows;
  std::array<platform::MaterialPtr, 5> _materials;
};

}  // namespace Game07SceneGroup
