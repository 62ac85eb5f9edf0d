#pragma once

namespace scenes {

// The scene "Common": the UI camera and event system, the transition, the web-view,
// connection-error, save-notice and error-message layers, and the persistent sound, vibration,
// advert and notification services.
void BuildCommonScene();

// What a race calls of the common scene, without its screens, for a headless race where no
// common scene exists: the transition (covered from the start and never uncovered, so a race's
// closing fade completes at once), the connection check (the real probe, showing nothing) and
// the sound and vibration services. Each only where none exists yet.
void BuildBareCommonServices();

}  // namespace scenes
