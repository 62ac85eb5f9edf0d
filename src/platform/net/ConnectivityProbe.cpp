/*
 * Decides whether the device is online by fetching a page and searching its first characters for a
 * marker. Both forms end in FirstCharacters and HoldsMarker: IsConnection does it in one blocking
 * call, while Start sets up a request that isDone must be polled to finish. Decoding goes
 * character by character, so the window counts characters and not bytes.
 */
#include "platform/net/ConnectivityProbe.h"

#include <cstdint>

namespace platform {
namespace {

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one character at `i` and advances past it; a malformed sequence gives U+FFFD for its
// first byte, as a lenient text reader does.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 1) {
    ++i;
    return b0;
  }
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
  // 4.
  uint32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms (C0 80 would decode to 0, below 0x80), values past the Unicode range
  // and surrogates.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return cp;
}

}  // namespace

HttpOptions ConnectivityProbe::Options() {
  HttpOptions o = HttpClient::DefaultOptions();
  o.maxBodyBytes = 4096;  // 80 characters are at most 320 bytes, plus a byte-order mark
  // Without this a page longer than the cap would count as a failure.
  o.truncateLongBody = true;
  return o;
}

std::string ConnectivityProbe::FirstCharacters(const HttpResponse& response) {
  if (!response.ok() || response.status < 200 || response.status > 298) return {};
  const std::string& body = response.body;
  size_t i = 0;
  if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;  // a reader drops the byte-order mark
  std::string text;
  int count = 0;
  for (; count < MARKER_WINDOW && i < body.size(); ++count) AppendUtf8(text, NextCodePoint(body, i));
  // A body of "OK" gains 78 NULs and an empty body becomes 80 of them, so only a failed request or
  // a refused status gives an empty text.
  text.append(static_cast<size_t>(MARKER_WINDOW - count), '\0');
  return text;
}

std::string ConnectivityProbe::GetHtmlFromUri(const std::string& url) {
  return FirstCharacters(HttpClient::Get(url, Options()));
}

bool ConnectivityProbe::HoldsMarker(const std::string& text, const std::string& marker) {
  return !text.empty() && text.find(marker) != std::string::npos;
}

bool ConnectivityProbe::IsConnection(const std::string& url, const std::string& marker) {
  return HoldsMarker(GetHtmlFromUri(url), marker);
}

void ConnectivityProbe::Start(const std::string& url, const std::string& marker) {
  _marker = marker;
  _done = false;
  _connected = false;
  _request = std::make_unique<HttpRequest>(url, Options());
}

bool ConnectivityProbe::isDone() {
  if (_done) return true;
  if (!_request || !_request->isDone()) return false;
  // isConnection() stays false until a poll gets here; the answer is worked out once, and then the
  // request is dropped.
  _connected = HoldsMarker(FirstCharacters(_request->response()), _marker);
  _done = true;
  _request.reset();
  return true;
}

void ConnectivityProbe::Cancel() {
  _request.reset();
  _done = false;
  _connected = false;
}

}  // namespace platform
