#pragma once
// How the house advert service answers, per kind of advert: with an advert (fill), with no advert
// (no fill), with a failed load, or with an advert that loads and then cannot be shown. The
// setting "houseAds" (and --house-ads) takes one answer for every kind, or answers per kind:
//   fill | no-fill | load-fail | show-fail
//   banner=no-fill,interstitial=load-fail,rewarded=show-fail   (kinds left out answer fill)
// A banner has no show step: show-fail serves it like fill.
#include <string>

namespace platform::ads {

enum class HouseAdKind { Banner, Interstitial, Rewarded };
enum class HouseAdAnswer { Fill, NoFill, LoadFail, ShowFail };

struct HouseAdFill {
  HouseAdAnswer banner = HouseAdAnswer::Fill;
  HouseAdAnswer interstitial = HouseAdAnswer::Fill;
  HouseAdAnswer rewarded = HouseAdAnswer::Fill;

  HouseAdAnswer For(HouseAdKind kind) const;
  void Set(HouseAdKind kind, HouseAdAnswer answer);
  static HouseAdFill All(HouseAdAnswer answer);

  // False with `problem` set (and `out` untouched) when the text is not of the form above.
  static bool Parse(const std::string& text, HouseAdFill& out, std::string* problem);
  std::string ToString() const;
};

const char* HouseAdAnswerName(HouseAdAnswer answer);  // "fill", "no-fill", ...

}  // namespace platform::ads
