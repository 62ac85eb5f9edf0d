#include "platform/backend/web/BrowserUrl.h"

#include <emscripten.h>

#include <cstdlib>

namespace platform::web {
namespace {

// JavaScript below, kept as written.
// clang-format off
// part 0: the whole address, 1: its host. Returns a malloc'd string, or null when `new URL`
// refuses the address.
EM_JS(char*, ballspire_url_part, (const char* href, const char* base, int part), {
  try {
    const b = UTF8ToString(base);
    const u = b ? new URL(UTF8ToString(href), b) : new URL(UTF8ToString(href));
    const text = part == 0 ? u.href : u.hostname;
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});
// clang-format on

std::optional<std::string> Part(const std::string& href, const std::string& base, int part) {
  char* out = ballspire_url_part(href.c_str(), base.c_str(), part);
  if (!out) return std::nullopt;
  std::string text(out);
  std::free(out);
  return text;
}

}  // namespace

std::optional<std::string> ResolveUrl(const std::string& href, const std::string& base) { return Part(href, base, 0); }

std::optional<std::string> UrlHost(const std::string& address) { return Part(address, {}, 1); }

}  // namespace platform::web
