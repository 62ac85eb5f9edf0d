#pragma once
// Turns its object about +y at a steady rate, so the gallery's lighting shows on every face.
#include "platform/core/Core.h"

namespace GalleryGroup {

class GallerySpin : public platform::Component {
 public:
  explicit GallerySpin(float degreesPerSecond) : _speed(degreesPerSecond) {}

 protected:
  void OnTick() override { transform().Rotate({0, _speed * platform::Time::deltaTime(), 0}); }

 private:
  float _speed;
};

}  // namespace GalleryGroup
