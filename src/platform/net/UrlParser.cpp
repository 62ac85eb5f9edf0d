/*
 * Parses addresses through a libcurl URL handle that lives for one call inside a local Parsed
 * object. Both entry points build one, return nullopt if it ended up without a handle, and
 * otherwise read a single part out of it.
 */
#include "platform/net/UrlParser.h"

#include <memory>

#include "platform/net/CurlLibrary.h"

namespace platform {
namespace {

// A parsed address; empty when libcurl is missing or refused it.
class Parsed {
 public:
  Parsed(const std::string& href, const std::string& base) : _curl(CurlLibrary::Get()) {
    // Without the library _url stays null as well, so the destructor's test of _url also keeps it
    // from using a null _curl.
    if (!_curl || !(_url = _curl->url())) return;
    // The base goes in first because libcurl resolves a later CURLUPART_URL against what the
    // handle already holds: href "d" on a base path /b/c gives /b/d.
    if ((!base.empty() && _curl->urlSet(_url, CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) ||
        _curl->urlSet(_url, CURLUPART_URL, href.c_str(), 0) != CURLUE_OK) {
      _curl->urlCleanup(_url);
      _url = nullptr;
    }
  }
  ~Parsed() {
    if (_url) _curl->urlCleanup(_url);
  }
  Parsed(const Parsed&) = delete;
  Parsed& operator=(const Parsed&) = delete;

  bool ok() const { return _url != nullptr; }
  // The part, or nothing when the address has none.
  std::optional<std::string> Part(CURLUPart part) const {
    char* text = nullptr;
    if (_curl->urlGet(_url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
    // Copied before the release, since the text is libcurl's own allocation.
    std::string out(text);
    _curl->free(text);
    return out;
  }

 private:
  const CurlLibrary* _curl;
  CURLU* _url = nullptr;
};

}  // namespace

std::optional<std::string> UrlParser::Resolve(const std::string& href, const std::string& base) {
  Parsed url(href, base);
  if (!url.ok()) return std::nullopt;
  return url.Part(CURLUPART_URL);
}

std::optional<std::string> UrlParser::Host(const std::string& address) {
  Parsed url(address, {});
  if (!url.ok()) return std::nullopt;
  return url.Part(CURLUPART_HOST).value_or(std::string());
}

}  // namespace platform
