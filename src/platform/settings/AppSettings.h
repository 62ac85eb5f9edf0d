#pragma once
// Settings supplied with the app: the addresses of the game's web pages and of the connectivity
// probe, and the network time-out. They come from the packaged file Settings/AppSettings.json;
// tests override them from the command line (--terms-url, --privacy-url, --store-url, --probe-url,
// --probe-marker, --http-timeout-ms, --house-ads). The house adverts' answer is a setting too.
//
// An address is an http://, https:// or file:/// URL, or the path of a packaged page ("Web/terms.html"),
// which becomes a file:// URL inside the asset folder. Other schemes, paths that leave the asset
// folder and text with spaces or control characters are refused with a message; the setting then
// keeps its previous value.
#include <map>
#include <string>
#include <vector>

namespace platform {

struct AppSettings {
  static constexpr const char* PACKAGED_FILE = "Settings/AppSettings.json";

  // Always resolved: full URLs, never packaged paths.
  std::string termsUrl;
  std::string privacyUrl;
  std::string storeUrl;
  std::string probeUrl;
  std::string probeMarker;  // must lie within the probe page's first 80 characters
  // Longest wait for one request, 1 ms to 300 s; the connect time-out is at most 3 s within it.
  int httpTimeoutMs = 6000;
  // How the house adverts answer (see platform/ads/HouseAdFill.h): "fill", "no-fill", ...
  std::string houseAds = "fill";

  // The values the packaged file ships with, for when the file is missing or broken.
  static AppSettings BuiltIn();
  // BuiltIn() overlaid with the packaged file. Every problem is logged as a warning.
  static AppSettings LoadPackaged();

  // Overlays the members of a JSON object ("termsUrl", "privacyUrl", "storeUrl", "probeUrl",
  // "probeMarker", "httpTimeoutMs", "houseAds"). Missing members keep their value; bad ones too, with a line in
  // `problems`.
  // Returns false when the text is not a JSON object at all.
  bool ReadJson(const std::string& text, std::vector<std::string>* problems);
  // Overlays command-line values keyed "terms-url", "privacy-url", "store-url", "probe-url",
  // "probe-marker", "http-timeout-ms" and "house-ads" (a leading "--" is allowed). Other keys are not ours and are
  // ignored.
  void ApplyOverrides(const std::map<std::string, std::string>& values, std::vector<std::string>* problems);

  // The settings the game reads (frame thread). Until SetCurrent is called, LoadPackaged(), read
  // once. Both hand the time-out to HttpClient's default options.
  static const AppSettings& Current();
  static void SetCurrent(const AppSettings& settings);
  void ApplyHttpTimeout() const;
};

// `address` as a URL (see above), or "" with `problem` set when it is not acceptable.
std::string ResolveAddress(const std::string& address, std::string* problem);
// A file:// URL for an absolute path, percent-encoded.
std::string FileUrl(const std::string& absolutePath);
// Why `marker` cannot serve as a probe marker, or "" when it can.
std::string ProbeMarkerProblem(const std::string& marker);

}  // namespace platform
