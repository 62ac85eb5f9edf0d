#pragma once
// Shrinks its rectangle to fit a screen narrower than the rectangle's own aspect ratio: on
// creation, with W x H the screen in pixels and Cw x Ch its rectangle, a screen with W / H below
// Cw / Ch scales it by (W / H) / (Cw / Ch); a screen as wide or wider leaves it as it is.
// Our canvases already fit the 1080 x 1920 reference inside the screen, so on a tall phone-like
// window a rectangle of the reference size comes out smaller than the screen would allow; put it
// only where that margin is wanted.
#include "platform/core/Component.h"

namespace CanvasAdjusterGroup {

class CanvasAdjuster : public platform::Component {
 protected:
  void OnCreate() override;
};

}  // namespace CanvasAdjusterGroup
