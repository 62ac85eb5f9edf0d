// The advert data file: any text. The reader either fills all four identifiers, each exactly the
// string its member holds, or refuses with a reason and leaves every field as it was.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "platform/core/Core.h"
#include "platform/json/JsonRecord.h"

namespace {

constexpr const char* MEMBERS[4] = {"Android_Banner_AppliId", "Android_Banner_UnitId_Banner",
                                    "Android_Banner_UnitId_Rectangle", "Android_Video_UnitId"};
constexpr const char* UNTOUCHED = "untouched";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string fields[4] = {UNTOUCHED, UNTOUCHED, UNTOUCHED, UNTOUCHED};
  std::string error;
  const bool ok = platform::ReadJsonStrings(
      text, {{MEMBERS[0], &fields[0]}, {MEMBERS[1], &fields[1]}, {MEMBERS[2], &fields[2]}, {MEMBERS[3], &fields[3]}},
      &error);
  if (!ok) {
    FUZZ_CHECK(!error.empty(), "a refused file gives no reason");
    for (const std::string& f : fields) FUZZ_CHECK(f == UNTOUCHED, "a refused file changed a field");
    return 0;
  }
  // Read back with the JSON library on its own: every member is the string the field holds.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  FUZZ_CHECK(doc.is_object(), "a file that is not one JSON object was taken");
  for (int i = 0; i < 4; ++i) {
    FUZZ_CHECK(doc.contains(MEMBERS[i]) && doc[MEMBERS[i]].is_string(), "a missing or non-string member was taken");
    FUZZ_CHECK(doc[MEMBERS[i]].get<std::string>() == fields[i], "a field differs from its member");
  }
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  return {R"({"Android_Banner_AppliId": "house-banner", "Android_Banner_UnitId_Banner": "strip",
"Android_Banner_UnitId_Rectangle": "rectangle", "Android_Video_UnitId": "spot"})",
          R"({"Android_Banner_AppliId": 7, "Android_Banner_UnitId_Banner": null})",
          R"({"Android_Banner_AppliId": "a\u0000b", "Android_Banner_UnitId_Banner": "\ud800",
"Android_Banner_UnitId_Rectangle": "", "Android_Video_UnitId": "x", "Android_Video_UnitId": "y"})",
          "[1, 2, 3]",
          "{\"a\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}"};
}
