// Answers to the connectivity probe: any status, body and marker. The probe's text is empty for
// a status outside 200-298 and otherwise exactly 80 characters of valid UTF-8 (NUL-padded), and
// the device counts as online only when the marker lies in that text.
#include <string>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "FuzzUtf8.h"
#include "platform/net/ConnectivityProbe.h"

using platform::ConnectivityProbe;


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stress::FuzzInput in(data, size);
  platform::HttpResponse r;
  r.status = static_cast<int>(static_cast<uint16_t>(in.Int()) % 700);
  const std::string marker = in.Text(32);
  r.body = in.Rest();
  const std::string text = ConnectivityProbe::FirstCharacters(r);
  if (r.status < 200 || r.status > 298) {
    FUZZ_CHECK(text.empty(), "a status outside 200-298 gave text");
  } else {
    FUZZ_CHECK(stress::Utf8CodePoints(text) == ConnectivityProbe::MARKER_WINDOW,
               "the text is not 80 characters of UTF-8");
  }
  const bool online = ConnectivityProbe::HoldsMarker(text, marker);
  FUZZ_CHECK(!online || (!text.empty() && text.find(marker) != std::string::npos), "online without the marker");
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  return {std::string("\x00\x00\x00\xC8\x17"
                      "ballspire-probe: online<!-- ballspire-probe: online -->",
                      58),
          std::string("\x00\x00\x01\x2A\x01x\xEF\xBB\xBFxx\xFF\xC3", 14),
          std::string("\x00\x00\x00\xC8\x00") + std::string(200, '\xE2')};
}
