/*
 * Measures and cuts UTF-8 text by decoding it to code points, adding up a width of 1, 2 or 4 for
 * each, and encoding the kept ones again.
 */
#include "ui/StringExtensions.h"

#include "platform/ui/Utf8.h"

namespace {

// The byte count of one character: its one unit, or the two units of its surrogate pair.
int CharByteCount(char32_t cp) {
  // Checked before the cast below, which would drop the high bits.
  if (cp > 0xFFFF) return 4;
  return StringExtensions::IsChar2Byte(static_cast<char16_t>(cp)) ? 2 : 1;
}

}  // namespace

bool StringExtensions::IsChar2Byte(char16_t c) {
  if (c <= 0x0080) return false;
  if (c >= 0xF8F0 && c <= 0xF8F3) return false;
  if (c >= 0xFF61 && c <= 0xFF9F) return false;
  return true;
}

int StringExtensions::GetByteCount(std::string_view self) {
  int n = 0;
  for (char32_t cp : platform::utf8::Decode(self)) n += CharByteCount(cp);
  return n;
}

std::string StringExtensions::SubstringInByte(std::string_view self, int byteCount) {
  std::u32string cps = platform::utf8::Decode(self);
  size_t taken = 0;
  int count = 0;
  for (char32_t cp : cps) {
    count += CharByteCount(cp);
    // With a limit of 3, two kanji bring the count to 2 and then 4, so one is kept.
    if (count > byteCount) break;
    ++taken;
  }
  cps.resize(taken);
  return platform::utf8::Encode(cps);
}

std::string StringExtensions::SafeSubstringInByte(std::string_view self, int byteCount) {
  // Decoding and encoding again replaces malformed bytes even when nothing is cut.
  if (byteCount >= GetByteCount(self)) return platform::utf8::Encode(platform::utf8::Decode(self));
  return SubstringInByte(self, byteCount);
}
