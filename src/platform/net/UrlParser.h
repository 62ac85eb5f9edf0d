#pragma once
// Addresses parsed by libcurl's URL parser, opened on first need (CurlLibrary). The browser build
// asks the browser's parser instead (backend/web/BrowserUrl.h).
#include <optional>
#include <string>

namespace platform {

class UrlParser {
 public:
  // `href` made absolute against `base` (empty: `href` must be absolute), normalised; nothing
  // when it is not a well-formed address (or libcurl is missing).
  static std::optional<std::string> Resolve(const std::string& href, const std::string& base = {});
  // The host part of an absolute address ("" for file:///...); nothing when it is not well formed.
  static std::optional<std::string> Host(const std::string& address);
};

}  // namespace platform
