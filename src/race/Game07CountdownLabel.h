#pragma once
// "3", "2", "1" over the start countdown: the race manager's countdown timer as a number, each
// fading out in the last third of its second.
#include "platform/core/Core.h"

namespace platform {
class Text;
}

namespace Game07SceneGroup {

class Game07Manager;

class Game07CountdownLabel : public platform::Component {
 public:
  Game07CountdownLabel(Game07Manager* manager, platform::Text* text);

 protected:
  void OnLateTick() override;

 private:
  platform::Ref<Game07Manager> _manager;
  platform::Ref<platform::Text> _text;
};

}  // namespace Game07SceneGroup
