#pragma once
// The JSON reader the game's records use: fills named string fields of a record from the members
// of one JSON object. Every field must be present as a string; anything else is refused with a
// one-line reason, and then no field is changed.
#include <initializer_list>
#include <string>

namespace platform {

struct JsonStringField {
  const char* member;   // name of the JSON member
  std::string* target;  // the record's field it fills
};

// False with `error` set when the text is not a JSON object or a field's member is missing or is
// not a string. Members the record does not name are ignored.
bool ReadJsonStrings(const std::string& text, std::initializer_list<JsonStringField> fields, std::string* error);

}  // namespace platform
