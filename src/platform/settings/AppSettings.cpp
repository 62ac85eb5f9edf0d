/*
 * Builds the app's settings in layers: built-in values first, then the packaged JSON file, then
 * overrides given by flag name. The JSON and flag layers share the same Assign helpers, so a
 * refused value leaves what the earlier layer set and adds a line to `problems`. The settings in
 * force sit in one process-wide slot, filled on first use by Current() or replaced by
 * SetCurrent(). Both also copy the time-out into HttpClient's defaults, which changing the member
 * alone doesn't do.
 */
#include "platform/settings/AppSettings.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/BrowserUrl.h"
#else
#include "platform/net/UrlParser.h"
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/ads/HouseAdFill.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/net/ConnectivityProbe.h"
#include "platform/net/HttpClient.h"

namespace platform {
namespace {

// Ties a JSON key and a flag to one string member, so both inputs share a single table. With
// isAddress false, Assign applies the probe marker's check, so another kind of plain string would
// need its own case there.
struct Field {
  const char* json;
  const char* flag;
  std::string AppSettings::*member;
  bool isAddress;
};
const Field kFields[] = {
    {"termsUrl", "terms-url", &AppSettings::termsUrl, true},
    {"privacyUrl", "privacy-url", &AppSettings::privacyUrl, true},
    {"storeUrl", "store-url", &AppSettings::storeUrl, true},
    {"probeUrl", "probe-url", &AppSettings::probeUrl, true},
    {"probeMarker", "probe-marker", &AppSettings::probeMarker, false},
};

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 0x7F become where char is signed.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

constexpr int kMaxTimeoutMs = 300'000;

// The time-out from its text form; false when it is not a whole number of milliseconds in range.
bool ParseTimeout(const std::string& text, int* out) {
  // At most nine digits (999999999) always fit an int, so std::stoi below can't throw. Leading
  // zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int v = std::stoi(text);
  if (v < 1 || v > kMaxTimeoutMs) return false;
  *out = v;
  return true;
}

// Parses into a local, so a bad text leaves s.houseAds alone. What gets stored is the parsed value
// written out again, not the text as given.
void AssignHouseAds(AppSettings& s, const std::string& text, const std::string& origin,
                    std::vector<std::string>* problems) {
  ads::HouseAdFill fill;
  std::string problem;
  if (ads::HouseAdFill::Parse(text, fill, &problem)) {
    s.houseAds = fill.ToString();
  } else if (problems) {
    problems->push_back(origin + ": " + problem + "; kept \"" + s.houseAds + "\"");
  }
}

void AssignTimeout(AppSettings& s, const std::string& text, const std::string& origin,
                   std::vector<std::string>* problems) {
  // The parse stands left of && so that it runs even when `problems` is null. It writes the
  // time-out only on success, so the message can quote the kept value.
  if (!ParseTimeout(text, &s.httpTimeoutMs) && problems)
    problems->push_back(origin + ": \"" + text + "\" is not a time-out from 1 to " + std::to_string(kMaxTimeoutMs) +
                        " ms; kept " + std::to_string(s.httpTimeoutMs));
}

// Sets `member` from `value` when it passes; otherwise notes why and leaves it.
void Assign(AppSettings& s, const Field& f, const std::string& value, const char* origin,
            std::vector<std::string>* problems) {
  std::string problem;
  std::string resolved = f.isAddress ? ResolveAddress(value, &problem) : value;
  if (!f.isAddress) problem = ProbeMarkerProblem(value);
  if (!problem.empty()) {
    if (problems)
      problems->push_back(std::string(origin) + " " + f.json + ": " + problem + "; kept \"" + s.*f.member + "\"");
    return;
  }
  s.*f.member = resolved;
}

std::optional<AppSettings>& CurrentSlot() {
  static std::optional<AppSettings> current;
  return current;
}

}  // namespace

std::string FileUrl(const std::string& absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : absolutePath) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string ProbeMarkerProblem(const std::string& marker) {
  // An empty marker is found in any answer, a captive portal's too; a long one never fits.
  if (marker.empty()) return "the marker is empty";
  if (marker.find('\0') != std::string::npos) return "the marker holds a NUL character";
  size_t chars = 0;
  // Counts UTF-8 characters rather than bytes by skipping continuation bytes (10xxxxxx): "é" is C3
  // A9 and counts once.
  for (unsigned char c : marker) chars += (c & 0xC0) != 0x80;
  if (chars > static_cast<size_t>(ConnectivityProbe::MARKER_WINDOW))
    return "the marker is longer than the " + std::to_string(ConnectivityProbe::MARKER_WINDOW) +
           " characters the probe reads";
  return {};
}

// Returns an address that can be opened, or an empty string with the reason in `problem`. When
// `problem` is null, the empty result is the only sign of failure.
std::string ResolveAddress(const std::string& address, std::string* problem) {
  auto fail = [&](std::string why) {
    if (problem) *problem = std::move(why);
    return std::string();
  };
  if (problem) problem->clear();
  if (address.empty()) return fail("the address is empty");
  // `c` is unsigned so that UTF-8 bytes from 0x80 up pass; as negative chars they would count as
  // <= 0x20. This also refuses a packaged page with a space in its name.
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return fail("the address \"" + address + "\" holds a space or a control character");

  // "Web/terms.html" has no "://" and is looked up among the assets; "mailto:x" has none either,
  // but its colon gets it refused.
  const auto sep = address.find("://");
  if (sep == std::string::npos) {
    // A packaged page, inside the asset folder only.
    if (address.find(':') != std::string::npos) return fail("\"" + address + "\" has a scheme we do not open");
    std::string file = FindAssetFile(address, {});
    if (file.empty()) return fail("no packaged page \"" + address + "\" in " + AssetRoot());
    // The error code keeps std::filesystem::absolute from throwing; if it fails, the path is used
    // as found.
    std::error_code ec;
    auto absolute = std::filesystem::absolute(file, ec);
    return FileUrl((ec ? std::filesystem::path(file) : absolute).lexically_normal().string());
  }

  const std::string scheme = Lower(address.substr(0, sep));
  if (scheme != "http" && scheme != "https" && scheme != "file")
    return fail("scheme \"" + scheme + "\" is not one we open (http, https, file)");
#ifdef __EMSCRIPTEN__
  const std::optional<std::string> host = web::UrlHost(address);
#else
  const std::optional<std::string> host = UrlParser::Host(address);
#endif
  if (!host) return fail("\"" + address + "\" is not a well-formed address");
  if (scheme == "file" && !host->empty() && Lower(*host) != "localhost")
    return fail("\"" + address + "\" names a file on another host");
  return address;
}

// Joins the paths to the asset root directly, because ResolveAddress would return an empty string
// for a missing page.
AppSettings AppSettings::BuiltIn() {
  AppSettings s;
  s.probeMarker = "ballspire-probe: online";
  const std::pair<std::string AppSettings::*, const char*> pages[] = {{&AppSettings::termsUrl, "Web/terms.html"},
                                                                      {&AppSettings::privacyUrl, "Web/privacy.html"},
                                                                      {&AppSettings::storeUrl, "Web/store.html"},
                                                                      {&AppSettings::probeUrl, "Web/probe.html"}};
  for (auto [member, path] : pages) {
    std::error_code ec;
    auto dir = std::filesystem::absolute(AssetRoot(), ec);
    // Even a missing page gets its address: the web view then shows "ERROR", the probe says offline.
    s.*member = FileUrl(((ec ? std::filesystem::path(AssetRoot()) : dir) / path).lexically_normal().string());
  }
  return s;
}

// False only when the text isn't a JSON object; a syntax error yields a discarded value, which
// fails the same test. Single bad values are noted in `problems` and the result is still true.
bool AppSettings::ReadJson(const std::string& text, std::vector<std::string>* problems) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) {
    if (problems) problems->push_back(std::string("settings: not a JSON object"));
    return false;
  }
  for (const Field& f : kFields) {
    auto it = doc.find(f.json);
    if (it == doc.end()) continue;
    if (!it->is_string()) {
      if (problems)
        problems->push_back(std::string("settings ") + f.json + ": not a string; kept \"" + this->*f.member + "\"");
      continue;
    }
    Assign(*this, f, it->get<std::string>(), "settings", problems);
  }
  if (auto it = doc.find("httpTimeoutMs"); it != doc.end()) {
    // Turned into text so that the flag's check serves here too: 5000 passes, while 2.5 fails on
    // its dot and "5000" in quotes on the quotes.
    const std::string text = it->is_number_integer() ? std::to_string(it->get<long long>()) : it->dump();
    AssignTimeout(*this, text, "settings httpTimeoutMs", problems);
  }
  if (auto it = doc.find("houseAds"); it != doc.end()) {
    if (it->is_string())
      AssignHouseAds(*this, it->get<std::string>(), "settings houseAds", problems);
    else if (problems)
      problems->push_back("settings houseAds: not a string; kept \"" + houseAds + "\"");
  }
  return true;
}

// Names work with or without the leading "--", and unknown ones are ignored. If both spellings are
// present, the bare one wins, since the map visits "--terms-url" before "terms-url".
void AppSettings::ApplyOverrides(const std::map<std::string, std::string>& values, std::vector<std::string>* problems) {
  for (const auto& [key, value] : values) {
    const std::string name = key.rfind("--", 0) == 0 ? key.substr(2) : key;
    for (const Field& f : kFields)
      if (name == f.flag) Assign(*this, f, value, ("--" + name).c_str(), problems);
    if (name == "http-timeout-ms") AssignTimeout(*this, value, "--http-timeout-ms", problems);
    if (name == "house-ads") AssignHouseAds(*this, value, "--house-ads", problems);
  }
}

AppSettings AppSettings::LoadPackaged() {
  AppSettings s = BuiltIn();
  std::vector<std::string> problems;
  const std::string path = FindAssetFile(PACKAGED_FILE, {});
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) {
    problems.push_back(std::string("no settings file ") + PACKAGED_FILE + " in " + AssetRoot() +
                       "; using the built-in values");
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    s.ReadJson(text.str(), &problems);
  }
  for (const auto& p : problems) Log::Warning(p);
  return s;
}

// The reference stays valid across SetCurrent(), which assigns into the same slot, so its holder
// sees the new values. If SetCurrent() comes first, the packaged file isn't read here.
const AppSettings& AppSettings::Current() {
  auto& slot = CurrentSlot();
  if (!slot) {
    slot = LoadPackaged();
    slot->ApplyHttpTimeout();
  }
  return *slot;
}

void AppSettings::SetCurrent(const AppSettings& settings) {
  CurrentSlot() = settings;
  settings.ApplyHttpTimeout();
}

// Starts from the present defaults so the other options survive. Connecting gets at most 3 seconds
// and never more than the total: 10000 gives 3000, 1200 gives 1200.
void AppSettings::ApplyHttpTimeout() const {
  HttpOptions o = HttpClient::DefaultOptions();
  o.totalTimeoutMs = httpTimeoutMs;
  o.connectTimeoutMs = std::min(3000, httpTimeoutMs);
  HttpClient::SetDefaultOptions(o);
}

}  // namespace platform
