// The settings file supplied with the app, and the command-line overrides: any text. A setting
// either keeps its value or takes one the game can use (an address it may open, a marker that fits
// the probe's window, a time-out within its bounds).
#include <map>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "platform/core/Core.h"
#include "platform/settings/AppSettings.h"

using platform::AppSettings;

namespace {

void CheckUsable(const AppSettings& s) {
  for (const std::string* url : {&s.termsUrl, &s.privacyUrl, &s.storeUrl, &s.probeUrl}) {
    std::string problem;
    platform::ResolveAddress(*url, &problem);
    FUZZ_CHECK(problem.empty(), "a setting holds an address the game refuses");
  }
  FUZZ_CHECK(platform::ProbeMarkerProblem(s.probeMarker).empty(), "the probe marker cannot serve");
  FUZZ_CHECK(s.httpTimeoutMs >= 1 && s.httpTimeoutMs <= 300000, "the time-out is out of bounds");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  AppSettings s = AppSettings::BuiltIn();
  std::vector<std::string> problems;
  s.ReadJson(text, &problems);
  CheckUsable(s);
  // The same bytes as command-line overrides: "name=value" lines.
  std::map<std::string, std::string> overrides;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    if (const size_t eq = line.find('='); eq != std::string::npos) overrides[line.substr(0, eq)] = line.substr(eq + 1);
    at = end + 1;
  }
  s.ApplyOverrides(overrides, &problems);
  CheckUsable(s);
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  return {R"({"termsUrl": "Web/terms.html", "privacyUrl": "https://example.invalid/p", "storeUrl": "file:///x",
"probeUrl": "Web/probe.html", "probeMarker": "ballspire-probe: online", "httpTimeoutMs": 6000})",
          "{\"httpTimeoutMs\": 1e400, \"termsUrl\": \"../../etc/passwd\", \"probeMarker\": \"\"}",
          "terms-url=http://a b\nprobe-marker=\x01\nhttp-timeout-ms=99999999999\n--store-url=javascript:x"};
}
