// The player's name field: any typing, pasting and editing keys. The field holds valid UTF-8
// without control characters, within its character limit (in bytes, as the title's counts it),
// with the caret inside the text; the name, saved and loaded again, is the same name (an empty
// one is the default name, as the title makes it).
#include <string>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "FuzzUtf8.h"
#include "FuzzWidgets.h"
#include "platform/storage/Prefs.h"
#include "progression/LocalUserData.h"
#include "ui/StringExtensions.h"

using LocalUserDataGroup::LocalUserData;
using platform::KeyCode;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  stress::FuzzInput in(data, size);
  stress::FuzzWidgets& w = stress::FuzzWidgets::Get();
  platform::InputField* field = w.field;
  static const KeyCode KEYS[] = {KeyCode::Backspace, KeyCode::Delete, KeyCode::Left,  KeyCode::Right,
                                 KeyCode::Home,      KeyCode::End,    KeyCode::Enter, KeyCode::V};
  field->ActivateInputField();
  while (in.more()) {
    switch (in.Byte() % 6) {
      case 0:
      case 1: field->OnTextInput(in.Text(16)); break;
      case 2: field->OnKeyDown(KEYS[in.Byte() % 8]); break;
      case 3: field->SetText(in.Text(48)); break;  // what a paste or the save puts there
      case 4:
        // The limiter cuts on every change of the text; a screen that changes the limit itself
        // cuts again.
        field->SetCharacterLimit(in.Byte() % 3 == 0 ? 0 : stress::FuzzWidgets::NAME_LIMIT);
        w.limiter->ExecStrLenLimit(field->text());
        break;
      default:
        field->DeactivateInputField();
        field->ActivateInputField();
        break;
    }
    const std::string& text = field->text();
    const int length = stress::Utf8CodePoints(text);
    FUZZ_CHECK(length >= 0, "the field holds text that is not UTF-8");
    for (unsigned char c : text) FUZZ_CHECK(c >= 0x20 && c != 0x7F, "the field holds a control character");
    if (field->characterLimit() > 0) {
      FUZZ_CHECK(length <= field->characterLimit(), "the field is over its limit");
      FUZZ_CHECK(StringExtensions::GetByteCount(text) <= field->characterLimit(), "the field is over its byte limit");
    }
    FUZZ_CHECK(field->caretPosition() <= static_cast<size_t>(length), "the caret is past the text");
  }
  platform::Engine::Get().Frame(1.0f / 60.0f);  // lays the label out
  field->SetCharacterLimit(stress::FuzzWidgets::NAME_LIMIT);
  w.limiter->ExecStrLenLimit(field->text());
  const std::string name = field->text().empty() ? LocalUserData::DEFAULT_PLAYER_NAME : field->text();
  LocalUserData::_playerName = name;
  LocalUserData::SavePlayerName();
  FUZZ_CHECK(LocalUserData::_playerName == name, "a name the field holds was changed on saving");
  LocalUserData::LoadAll();
  FUZZ_CHECK(LocalUserData::_playerName == name, "the saved name read back differently");
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  return {std::string("\x00\x05Hello\x02\x00\x02\x02\x01\x03\xC3\xA9\x01", 14),
          std::string("\x03\x30"
                      "a very long name that goes past the limit of twelve",
                      52),
          std::string("\x00\x04\xF0\x9F\x8E\x88\x02\x00\x04\x00\x00\x02\x0A\x0D", 14)};
}
