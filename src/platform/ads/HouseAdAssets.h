#pragma once
// The house adverts' pictures (packaged sprite sheets the asset generator paints): banners and
// medium rectangles, interstitial posters, the rewarded spot's pieces.

namespace platform::ads {

inline constexpr const char* HOUSE_BANNER_SHEET = "Texture/Advert/HouseBanner";
inline constexpr const char* HOUSE_INTERSTITIAL_SHEET = "Texture/Advert/HouseInterstitial";
inline constexpr const char* HOUSE_REWARDED_SHEET = "Texture/Advert/HouseRewarded";

}  // namespace platform::ads
