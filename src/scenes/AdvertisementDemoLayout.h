#pragma once

namespace scenes {

// The development scene "AdvertisementDemo": buttons that drive the advert wrapper and a log of
// every event it receives (`ballspire play --scene AdvertisementDemo`).
void BuildAdvertisementDemoScene();

}  // namespace scenes
