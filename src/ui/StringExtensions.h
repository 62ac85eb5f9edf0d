#pragma once
// Length limits in "bytes" the way a name field counts them: a double-width character (kanji,
// kana, hangul, full-width forms, most symbols) counts 2, a single-width one (ASCII, half-width
// katakana) counts 1, so a limit of 12 holds twelve letters or six kanji.
//
// The count is over the string's 16-bit (UTF-16) units: a character beyond U+FFFF (most emoji)
// is two units of 2 each, so 4. The strings themselves are UTF-8. A cut never splits a character
// (an emoji is taken whole or not at all), and the result is always valid UTF-8: a malformed byte
// sequence in the input reads as one U+FFFD (double width) and comes out as that.
#include <string>
#include <string_view>

class StringExtensions {
 public:
  // False for the single-width units U+0000-U+0080, U+F8F0-U+F8F3 and U+FF61-U+FF9F; true for
  // every other one, the halves of a surrogate pair included.
  static bool IsChar2Byte(char16_t c);
  // The sum over the 16-bit units of 2 for a double-width and 1 for a single-width unit.
  static int GetByteCount(std::string_view self);
  // The longest prefix whose byte count does not exceed byteCount: characters are taken in order
  // while the running count stays within it; the first one that would pass it ends the prefix.
  static std::string SubstringInByte(std::string_view self, int byteCount);
  // The whole string if byteCount is at least its byte count, otherwise SubstringInByte.
  static std::string SafeSubstringInByte(std::string_view self, int byteCount);
};
