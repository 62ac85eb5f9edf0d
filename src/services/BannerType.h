#pragma once
// The two banner sizes the advert data file has units for.
namespace ORVO::Advertisement {

enum class BannerType { BANNER = 0, RECTANGLE = 1 };

// Canvas units at the foot of a portrait screen that the small banner may cover: the title keeps
// its buttons above it and the race its name labels.
inline constexpr float BANNER_STRIP_HEIGHT = 170.0f;

}  // namespace ORVO::Advertisement
