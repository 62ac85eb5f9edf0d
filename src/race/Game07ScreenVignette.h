#pragma once
// The goal orbit's screen effect: a soft warm rim that leaves the middle of the screen clear.
// It is drawn as a band round the clear middle, not as one quad over the whole screen: a software
// rasteriser blends every pixel a quad covers, and the middle, where the picture is fully
// transparent, is most of the screen. The band's pixels sample the picture exactly as the whole
// quad would, so what the player sees is the same.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace Game07SceneGroup {

class Game07ScreenVignette : public platform::Graphic {
 public:
  static constexpr int SEGMENTS = 32;  // of the hole's outline; a multiple of 4, so the corners are vertices

  Game07ScreenVignette();

  // How far out the picture stays fully transparent wherever it is sampled (bilinear filtering
  // included): a radius in the rectangle's half-size, 0 at the centre and 1 at the middle of an edge.
  float clearRadius() const { return _clearRadius; }
  const platform::SpritePtr& sprite() const { return _sprite; }

  void Populate(platform::UiPainter& painter) override;
  bool HitLocal(platform::Vec2) const override { return false; }

 private:
  platform::SpritePtr _sprite;
  float _clearRadius = 0;
};

}  // namespace Game07SceneGroup
