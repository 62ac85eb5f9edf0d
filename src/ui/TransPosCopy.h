#pragma once
// Keeps its object at the world position of another (a frame or a badge that follows a label laid
// out elsewhere), after every frame tick, so it sees where the source was moved to in that frame.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace TransPosCopyGroup {

class TransPosCopy : public platform::Component {
 public:
  void SetCopySrc(platform::Transform* trCopySrc);

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<platform::GameObject> _trCopySrc;  // a transform lives as long as its object
};

}  // namespace TransPosCopyGroup
