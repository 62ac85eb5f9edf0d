/*
 * Converts between UTF-8 bytes and code points. Decode, Sanitize and Length all step through their
 * input with Next, which moves on by at least one byte per call, so their loops end whatever the
 * bytes are. Encode and Sanitize write through Append, which puts U+FFFD in place of a value that
 * UTF-8 cannot carry.
 */
#include "platform/ui/Utf8.h"

namespace platform::utf8 {
namespace {

// Reads one code point at s[i]; advances i. Returns REPLACEMENT (and sets bad) for malformed input.
char32_t Next(std::string_view s, size_t& i, bool& bad) {
  // The flag is needed beside the return value because U+FFFD may also be correctly encoded in the
  // input; Sanitize keeps that one.
  bad = false;
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int n = 0;
  char32_t cp = 0;
  // The smallest code point that needs this length; C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    // A stray continuation byte or a byte from F8 up: skip just this one.
    ++i;
    bad = true;
    return REPLACEMENT;
  }
  size_t j = i + 1;
  for (int k = 0; k < n; ++k, ++j) {
    if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
      // The byte that broke the sequence is not consumed: E2 41 gives U+FFFD and then 'A'.
      i = j;  // the bytes read so far form one malformed sequence
      bad = true;
      return REPLACEMENT;
    }
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
  }
  i = j;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    bad = true;
    return REPLACEMENT;
  }
  return cp;
}

}  // namespace

std::u32string Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  bool bad = false;
  for (size_t i = 0; i < s.size();) out.push_back(Next(s, i, bad));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: its top 4 bits, then 6 and 6.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Encode(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t cp : s) Append(out, cp);
  return out;
}

std::string Sanitize(std::string_view s, bool keepNewlines) {
  std::string out;
  out.reserve(s.size());
  bool bad = false;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = Next(s, i, bad);
    if (bad) continue;
    if (cp == '\n' && keepNewlines) {
      out.push_back('\n');
      continue;
    }
    // Tabs and carriage returns go too, so "\r\n" becomes "\n" when newlines are kept.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
    Append(out, cp);
  }
  return out;
}

size_t Length(std::string_view s) {
  size_t n = 0;
  bool bad = false;
  for (size_t i = 0; i < s.size(); ++n) Next(s, i, bad);
  return n;
}

}  // namespace platform::utf8
