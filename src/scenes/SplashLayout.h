#pragma once

namespace scenes {

// The scene "Splash": the logo on the sky; a tap anywhere skips the wait.
void BuildSplashScene();

}  // namespace scenes
