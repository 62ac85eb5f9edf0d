#pragma once
// Marks an object (a debug button, a cheat panel) as debug-only: unless the game is a debug build,
// the object and its children are destroyed when it is created.
#include "platform/core/Component.h"

namespace ReleaseBuildRemoverGroup {

class ReleaseBuildRemover : public platform::Component {
 protected:
  void OnCreate() override;
};

}  // namespace ReleaseBuildRemoverGroup
