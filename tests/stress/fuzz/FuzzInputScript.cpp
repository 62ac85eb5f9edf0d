// Input scripts for headless runs: any text. A script is parsed or refused with its line; a script
// parsed has every event inside the run, and its events, fed frame by frame into a screen of
// widgets, keep the name field to valid, printable UTF-8 within its limit.
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "FuzzUtf8.h"
#include "FuzzWidgets.h"
#include "platform/backend/headless/HeadlessRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr long long FRAMES = 8;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<platform::ScriptedInput> script;
  std::string error;
  if (!platform::ParseInputScript(text, FRAMES, script, error)) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0, "a refused script does not say which line");
    return 0;
  }
  for (const auto& s : script) FUZZ_CHECK(s.frame >= 0 && s.frame <= FRAMES, "an event outside the run");
  stress::FuzzWidgets& w = stress::FuzzWidgets::Get();
  for (long long f = 0; f < FRAMES; ++f) {
    for (const auto& s : script)
      if (s.frame == f) platform::Input::Queue(s.event);
    platform::Engine::Get().Frame(1.0f / 60.0f);
  }
  const std::string& name = w.field->text();
  const int length = stress::Utf8CodePoints(name);
  FUZZ_CHECK(length >= 0 && length <= stress::FuzzWidgets::NAME_LIMIT, "the name field holds a bad text");
  FUZZ_CHECK(w.field->caretPosition() <= static_cast<size_t>(length), "the caret is past the text");
  return 0;
}

std::vector<std::string> stress::FuzzSeeds() {
  return {"0 down 540 1260\n1 up 540 1260\n2 text Hello\n3 key backspace\n4 key left\n5 text \xC3\xA9\n",
          "0 down 540 760\n1 up 540 760\n2 down 540 260\n3 move 540 900\n4 move 540 1200\n5 up 540 1200\n",
          "1 key enter # a comment\n2 keydown tab\n3 keyup tab\n7 text a\tb\n6 down 1e30 -1e30\n"};
}
