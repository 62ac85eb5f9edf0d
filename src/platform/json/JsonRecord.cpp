/*
 * Parses a text as one JSON object and copies the wanted string members into the caller's fields,
 * in two passes: the first checks and collects, the second writes.
 */
#include "platform/json/JsonRecord.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace platform {

bool ReadJsonStrings(const std::string& text, std::initializer_list<JsonStringField> fields, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("not a JSON object");
  // Values wait here until all fields have passed, so a bad third member leaves the first two
  // targets untouched.
  std::vector<std::string> values;
  values.reserve(fields.size());
  for (const JsonStringField& f : fields) {
    auto it = doc.find(f.member);
    if (it == doc.end()) return fail(std::string("member \"") + f.member + "\" is missing");
    if (!it->is_string()) return fail(std::string("member \"") + f.member + "\" is not a string");
    values.push_back(it->get<std::string>());
  }
  size_t i = 0;
  for (const JsonStringField& f : fields) *f.target = std::move(values[i++]);
  return true;
}

}  // namespace platform
