#pragma once

namespace scenes {

// The scene "Common": the UI camera and event system, the transition, the web-view,
// connection-error and error-message layers, and the persistent sound, vibration, advert and
// notification services.
void BuildCommonScene();

}  // namespace scenes
