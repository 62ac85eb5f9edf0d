/*
 * Turns the setting text for the house adverts into one answer per kind of advert, and back again.
 * Parse first tries the whole text as a single answer, then reads it as comma-separated
 * kind=answer items. ToString writes the single word when the three answers agree and otherwise
 * all three items, a form Parse reads back to the same values.
 */
#include "platform/ads/HouseAdFill.h"

#include <optional>

namespace platform::ads {
namespace {

constexpr HouseAdAnswer ANSWERS[] = {HouseAdAnswer::Fill, HouseAdAnswer::NoFill, HouseAdAnswer::LoadFail,
                                     HouseAdAnswer::ShowFail};

// Matches against HouseAdAnswerName, so a new answer must be added to ANSWERS as well as to that
// switch before it can be parsed.
std::optional<HouseAdAnswer> AnswerNamed(const std::string& name) {
  for (HouseAdAnswer a : ANSWERS)
    if (name == HouseAdAnswerName(a)) return a;
  return std::nullopt;
}

std::optional<HouseAdKind> KindNamed(const std::string& name) {
  if (name == "banner") return HouseAdKind::Banner;
  if (name == "interstitial") return HouseAdKind::Interstitial;
  if (name == "rewarded") return HouseAdKind::Rewarded;
  return std::nullopt;
}

}  // namespace

const char* HouseAdAnswerName(HouseAdAnswer answer) {
  switch (answer) {
    case HouseAdAnswer::Fill: return "fill";
    case HouseAdAnswer::NoFill: return "no-fill";
    case HouseAdAnswer::LoadFail: return "load-fail";
    case HouseAdAnswer::ShowFail: return "show-fail";
  }
  return "fill";
}

HouseAdAnswer HouseAdFill::For(HouseAdKind kind) const {
  switch (kind) {
    case HouseAdKind::Banner: return banner;
    case HouseAdKind::Interstitial: return interstitial;
    case HouseAdKind::Rewarded: return rewarded;
  }
  return HouseAdAnswer::Fill;
}

void HouseAdFill::Set(HouseAdKind kind, HouseAdAnswer answer) {
  switch (kind) {
    case HouseAdKind::Banner: banner = answer; break;
    case HouseAdKind::Interstitial: interstitial = answer; break;
    case HouseAdKind::Rewarded: rewarded = answer; break;
  }
}

HouseAdFill HouseAdFill::All(HouseAdAnswer answer) { return HouseAdFill{answer, answer, answer}; }

bool HouseAdFill::Parse(const std::string& text, HouseAdFill& out, std::string* problem) {
  auto fail = [&](const std::string& why) {
    if (problem)
      *problem = "\"" + text + "\" is not a house advert answer (" + why +
                 "; use fill, no-fill, load-fail or show-fail, or kind=answer for banner, interstitial, rewarded)";
    return false;
  };
  if (auto all = AnswerNamed(text)) {
    out = All(*all);
    return true;
  }
  // Filled in a local, so a bad item late in the text leaves the caller's value alone. A kind
  // named twice takes its last answer.
  HouseAdFill fill;
  size_t start = 0;
  // The test includes the end of the text so that an empty last item is still examined: in
  // "banner=fill," the comma is at 11, start becomes 12, the size, and the empty item fails for
  // want of '='.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t eq = item.find('=');
    if (eq == std::string::npos) return fail("\"" + item + "\" has no '='");
    auto kind = KindNamed(item.substr(0, eq));
    if (!kind) return fail("no kind \"" + item.substr(0, eq) + "\"");
    auto answer = AnswerNamed(item.substr(eq + 1));
    if (!answer) return fail("no answer \"" + item.substr(eq + 1) + "\"");
    fill.Set(*kind, *answer);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  out = fill;
  return true;
}

std::string HouseAdFill::ToString() const {
  if (banner == interstitial && interstitial == rewarded) return HouseAdAnswerName(banner);
  return std::string("banner=") + HouseAdAnswerName(banner) + ",interstitial=" + HouseAdAnswerName(interstitial) +
         ",rewarded=" + HouseAdAnswerName(rewarded);
}

}  // namespace platform::ads
