#pragma once

namespace scenes {

// The scene "Common": the UI camera and event system, the transition, the web-view,
// connection-error, save-notice and error-message layers, and the persistent sound and vibration services.
void BuildCommonScene();

}  // namespace scenes
