#pragma once
// The two banner sizes the advert data file has units for.
namespace ORVO::Advertisement {

enum class BannerType { BANNER = 0, RECTANGLE = 1 };

}  // namespace ORVO::Advertisement
