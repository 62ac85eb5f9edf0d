#pragma once
// Addresses parsed by the browser's own URL parser (the desktop uses libcurl's). Only the web
// build has these.
#include <optional>
#include <string>

namespace platform::web {

// `href` made absolute against `base` (empty: `href` must be absolute), normalised as the
// browser writes it; nothing when it is not a well-formed address.
std::optional<std::string> ResolveUrl(const std::string& href, const std::string& base = {});
// The host part of an absolute address ("" for file:///...); nothing when it is not well formed.
std::optional<std::string> UrlHost(const std::string& address);

}  // namespace platform::web
