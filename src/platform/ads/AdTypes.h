#pragma once
// What the advert services and the game exchange: errors, placements, sizes and positions of
// banners, the targeting of a banner request, and the handler lists their events call.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/ui/UiEvent.h"

namespace platform::ads {

// A list of handlers an advert event calls, on the frame thread.
template <class... Args>
using AdEvent = UiEvent<Args...>;

// An error reported by an advert service: a code and a description.
struct AdError {
  int code = 0;
  std::string description;
};

// The codes our services report.
namespace AdErrorCode {
inline constexpr int INTERNAL = 0;           // banners: the request could not be served
inline constexpr int INVALID_REQUEST = 1;    // banners: no unit identifier, or not initialised
inline constexpr int NETWORK = 2;            // banners: the creative could not be loaded
inline constexpr int NO_FILL = 3;            // banners: no advert to show
inline constexpr int NOT_INITIALISED = 508;  // video service: Init was not called (or had no key)
inline constexpr int NO_ADS_TO_SHOW = 509;   // video service: no fill
inline constexpr int LOAD_FAILED = 510;      // video service: the advert could not be loaded
inline constexpr int SHOW_FAILED = 520;      // video service: a loaded advert could not be shown
}  // namespace AdErrorCode

// What a rewarded placement pays.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

// Banner sizes in points (a phone screen is about 360 points wide; the game's 1080-unit canvas
// has three units to a point).
enum class AdSize {
  Banner,           // 320 x 50
  MediumRectangle,  // 300 x 250
};
inline constexpr float CANVAS_UNITS_PER_POINT = 3.0f;
// Width and height in points.
inline void AdSizePoints(AdSize size, float& width, float& height) {
  width = size == AdSize::Banner ? 320.0f : 300.0f;
  height = size == AdSize::Banner ? 50.0f : 250.0f;
}

// Where a banner sits on the screen (the screen's edges, not the game's layout area).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class Gender { Unknown, Male, Female };

// The targeting and test settings a banner request carries.
struct AdRequest {
  std::vector<std::string> testDevices;
  std::vector<std::string> keywords;
  std::optional<DateTime> birthday;
  Gender gender = Gender::Unknown;

  class Builder;
};

class AdRequest::Builder {
 public:
  Builder& AddTestDevice(std::string id) {
    _r.testDevices.push_back(std::move(id));
    return *this;
  }
  Builder& AddKeyword(std::string word) {
    _r.keywords.push_back(std::move(word));
    return *this;
  }
  Builder& SetBirthday(DateTime day) {
    _r.birthday = day;
    return *this;
  }
  Builder& SetGender(Gender g) {
    _r.gender = g;
    return *this;
  }
  AdRequest Build() const { return _r; }

 private:
  AdRequest _r;
};

// What a banner's failed-to-load event carries.
struct AdFailedToLoadEventArgs {
  AdError error;
  std::string message() const { return error.description; }
};

}  // namespace platform::ads
