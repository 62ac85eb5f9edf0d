// Byte-counted name limits: the counting rules, cuts that never split a character, and a real
// input field typed into.
#include "ui/StrLenLimiter.h"
#include "ui/StringExtensions.h"
#include "ui/UiFixture.h"

using namespace platform;

// The rows stand on both sides of each point where the width changes: 0x0080/0x0081,
// 0xF8EF/0xF8F0, 0xF8F3/0xF8F4, 0xFF60/0xFF61 and 0xFF9F/0xFFA0. Each half of a surrogate pair is
// wide by itself, which is why an emoji counts 4 in the next test.
TEST(StringExtensions, SingleWidthUnitsAreTheAsciiRangeAndHalfWidthKatakana) {
  struct {
    char16_t c;
    bool wide;
  } rows[] = {{0x0000, false}, {u'A', false},   {0x0080, false}, {0x0081, true},  {0x00E9, true}, {0x30A2, true},
              {0x6F22, true},  {0xF8EF, true},  {0xF8F0, false}, {0xF8F3, false}, {0xF8F4, true}, {0xFF60, true},
              {0xFF61, false}, {0xFF9F, false}, {0xFFA0, true},  {0xD83D, true},  {0xDE00, true}};
  for (auto& r : rows) EXPECT_EQ(StringExtensions::IsChar2Byte(r.c), r.wide) << std::hex << int(r.c);
}

TEST(StringExtensions, CountsAndCutsByBytesWithoutSplittingACharacter) {
  struct {
    const char* name;
    std::string s;
    // Not the UTF-8 length: a kanji is three bytes in the string but counts 2, so "abc漢字" is 3 + 2
    // * 2 = 7.
    int count;
    int limit;
    // Malformed input comes back with U+FFFD in its place even when the limit cuts nothing off.
    std::string cut;  // SafeSubstringInByte(s, limit)
  } rows[] = {
      {"ASCII within the limit", "Player1", 7, 12, "Player1"},
      {"ASCII cut", "Speedy Ballerina", 16, 12, "Speedy Balle"},
      {"three letters and two kanji, 6", "abc漢字", 7, 6, "abc漢"},
      {"three letters and two kanji, 4: the kanji would make 5", "abc漢字", 7, 4, "abc"},
      {"exactly at the limit", "abc漢字", 7, 7, "abc漢字"},
      {"half-width katakana count 1, full-width 2", "ｱｲア", 4, 3, "ｱｲ"},
      {"an emoji is a surrogate pair: 4", "ab😀", 6, 6, "ab😀"},
      {"an emoji is never cut in half", "ab😀c", 7, 5, "ab"},
      {"emoji after kanji", "名😀😀", 10, 9, "名😀"},
      {"a stray byte reads as one wide replacement character",
       "ab\xFF"
       "cd",
       6, 10,
       "ab\xEF\xBF\xBD"
       "cd"},
      {"a cut sequence at the end", "ab\xE6\xBC", 4, 3, "ab"},
      {"an encoded surrogate is malformed too", "a\xED\xA0\xBD", 3, 3, "a\xEF\xBF\xBD"},
      {"nothing fits", "漢字", 4, 1, ""},
      {"a negative limit", "abc", 3, -1, ""},
      {"empty", "", 0, 0, ""},
  };
  for (auto& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(StringExtensions::GetByteCount(r.s), r.count);
    EXPECT_EQ(StringExtensions::SafeSubstringInByte(r.s, r.limit), r.cut);
    // A cut may stop short of the limit when the next character is wide. A negative limit gives an
    // empty string, which counts 0, hence the max.
    EXPECT_LE(StringExtensions::GetByteCount(r.cut), std::max(r.limit, 0));
  }
  // SubstringInByte is the cut itself, the whole string when it fits.
  EXPECT_EQ(StringExtensions::SubstringInByte("abc漢字", 100), "abc漢字");
}

TEST_F(UiTest, NameFieldCountsItsLimitInBytes) {
  Canvas* canvas = CreateCanvas("Canvas");
  InputField* field;
  {
    BuildScope scope;
    Image* box = Box("Name", &canvas->transform(), {800, 120});
    CreateUiObject("Text", &box->transform())->gameObject().AddComponent<Text>();
    field = box->gameObject().AddComponent<InputField>();
    field->SetCharacterLimit(12);
    box->gameObject().AddComponent<StrLenLimiterGroup::StrLenLimiter>();
  }
  Tap(Center(field->gameObject().GetComponent<RectTransform>()));
  ASSERT_TRUE(field->isFocused());
  // Queued text reaches the field when the frame runs, so a check right after a call sees the
  // limited text.
  auto type = [&](const std::string& s) {
    Input::QueueText(s);
    Frame();
  };
  // Eight kanji are within 12 characters, but at 2 each they count 16, so the last two go.
  type("漢字漢字漢字漢字");
  EXPECT_EQ(field->text(), "漢字漢字漢字") << "six kanji are 12 bytes";
  field->SetText("");
  // 2 + 3 * 4 = 14 is over 12, so the last emoji goes whole and 10 remain.
  type("ab😀😀😀");
  EXPECT_EQ(field->text(), "ab😀😀");
  type("c");
  EXPECT_EQ(field->text(), "ab😀😀c");
  // The field holds 11, and one free byte cannot take half an emoji.
  type("😀");
  EXPECT_EQ(field->text(), "ab😀😀c");

  // Typing inside the name keeps the caret where it is when nothing has to be cut.
  field->SetText("abc");
  Input::QueueKey(KeyCode::Left, true);
  Input::QueueKey(KeyCode::Left, false);
  Frame();
  type("X");
  // A caret thrown to the end after the X would give "abXcY".
  type("Y");
  EXPECT_EQ(field->text(), "abXYc");
}
