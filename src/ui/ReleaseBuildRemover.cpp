/*
 * Destroys its own object at creation unless the build is debug.
 */
#include "ui/ReleaseBuildRemover.h"

#include "platform/core/Core.h"

namespace ReleaseBuildRemoverGroup {

void ReleaseBuildRemover::OnCreate() {
  if (!platform::IsDebugBuild()) platform::Destroy(&gameObject());
}

}  // namespace ReleaseBuildRemoverGroup
