/*
 * Checks running the game without a window, from the script text up to the command line. A script
 * is parsed into ScriptedInput entries, RunHeadless plays them into a registered scene, and a
 * probe component there logs what each frame's input looked like. The last test starts the built
 * binary as a child process and judges it by exit status and printed text.
 */
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/EngineFixture.h"
#include "platform/backend/headless/HeadlessRunner.h"

using namespace platform;

namespace {
// Notes every pointer and key event a frame sees, as "frame:event".
class InputProbe : public Component {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  void OnTick() override {
    for (const InputEvent& e : Input::events()) {
      std::string what = e.type == InputEvent::Type::PointerDown ? "down"
                         : e.type == InputEvent::Type::PointerUp ? "up"
                         : e.type == InputEvent::Type::KeyDown   ? "keydown"
                         : e.type == InputEvent::Type::KeyUp     ? "keyup"
                         : e.type == InputEvent::Type::Text      ? "text:" + e.text
                                                                 : "move";
      // The count already includes the running frame during a tick, so one is taken off to match
      // the script's numbering from 0.
      log->push_back(std::to_string(Time::frameCount() - 1) + ":" + what);
    }
    if (Input::GetKeyDown(KeyCode::Space)) log->push_back(std::to_string(Time::frameCount() - 1) + ":space");
  }
};
}  // namespace

TEST_F(EngineTest, ScriptedInputReachesTheFrameItNames) {
  std::vector<ScriptedInput> script;
  std::string error;
  ASSERT_TRUE(ParseInputScript("# a tap and a key\n2 down 10 20\n3 up 10 20\n\n4 key space\n5 text hi there\n", 7,
                               script, error))
      << error;
  // The log pointer is set while the scene is built, before the probe's first tick uses it. It
  // points at the fixture's journal, which outlives the scene's objects.
  SceneManager::Register("Probe", [this] { GameObject::Create("probe")->AddComponent<InputProbe>()->log = &j; });
  HeadlessRunOptions o;
  o.scene = "Probe";
  o.frames = 7;
  o.script = script;
  EXPECT_EQ(RunHeadless(o), 7);
  // One "key" line gives a press in frame 4 and a release in frame 5, ahead of the text scripted
  // for frame 5. "4:space" follows "4:keydown" because the probe asks GetKeyDown after its event
  // loop.
  EXPECT_EQ(j, (std::vector<std::string>{"2:down", "3:up", "4:keydown", "4:space", "5:keyup", "5:text:hi there"}));
  EXPECT_FLOAT_EQ(static_cast<float>(Time::unscaledTime()), 7.0f / 60.0f);
}

TEST(InputScript, RejectsMalformedLinesWithTheLineNumber) {
  // Line numbers start at 1 and count blank lines. In a run of 60 frames, 60 is the first frame
  // outside. The largest 64-bit number still parses and fails the range check, while the 20-digit
  // one does not fit and is no number at all.
  struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"x down 1 2", "line 1: expected a frame number"},
      {"1 down 5", "line 1: down needs X and Y"},
      {"\n1 key nosuchkey", "line 2: unknown key 'nosuchkey'"},
      {"1 jump", "line 1: unknown event 'jump'"},
      {"-1 up 0 0", "line 1: expected a frame number and an event"},
      {"60 up 0 0", "line 1: frame 60 is outside the run (0 to 59)"},
      {"9223372036854775807 key space", "line 1: frame 9223372036854775807 is outside the run (0 to 59)"},
      {"99999999999999999999 down 1 2", "line 1: expected a frame number"},
  };
  for (auto& c : cases) {
    std::vector<ScriptedInput> out;
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, 60, out, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

TEST(RunCommand, RunsAScenePrintsErrorsAndRejectsBadArguments) {
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and dir then
  // holds the real folder name.
  std::string dir = (std::filesystem::temp_directory_path() / "ballspire-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  auto run = [&](const std::string& args, std::string* out = nullptr) {
    std::string cmd = std::string(BALLSPIRE_BINARY) + " " + args + " --data-dir " + dir + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) text += buf;
    int status = p ? pclose(p) : -1;
    if (out) *out = text;
    // pclose returns a wait status, not an exit code. A child that ended by a signal, or never
    // started, gives -1, which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  EXPECT_EQ(run("run --scene Empty --frames 30", &out), 0);
  EXPECT_NE(out.find("scene Empty: 30 frames, 0 error(s)"), std::string::npos) << out;
  EXPECT_EQ(run("run --scene Nope"), 2);
  EXPECT_EQ(run("run --scene Empty --frames many"), 2);
  EXPECT_EQ(run("frobnicate"), 2);
  std::filesystem::remove_all(dir);
}
