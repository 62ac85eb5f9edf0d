#pragma once
// UTF-8 helpers for text the player types or pastes: decoding never fails (bad bytes become
// U+FFFD), and sanitising keeps only well-formed, printable characters.
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf8 {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Code points of `s`; each malformed byte sequence (overlong, surrogate, truncated, > U+10FFFF)
// gives one U+FFFD.
std::u32string Decode(std::string_view s);
void Append(std::string& out, char32_t cp);
std::string Encode(std::u32string_view s);
// Drops malformed sequences and control characters (newlines too unless keepNewlines).
std::string Sanitize(std::string_view s, bool keepNewlines = false);
// Number of code points (malformed bytes count one each, as Decode gives them).
size_t Length(std::string_view s);

}  // namespace platform::utf8
