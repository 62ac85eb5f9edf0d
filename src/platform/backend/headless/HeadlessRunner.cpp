/*
 * Plays a scene for a fixed number of engine frames without a window, feeding it frame-stamped
 * input events, and turns the text form of such events into a list. ParseInputScript reads the
 * text line by line and asks KeyCodeFromName for the keys; its list fits the script field of the
 * run options, which RunHeadless sorts and queues as the frames go by. The parser checks frame
 * numbers against the count it is given, so that count must be the one the run will use.
 */
#include "platform/backend/headless/HeadlessRunner.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderer.h"

namespace platform {

long long RunHeadless(const HeadlessRunOptions& o) {
  Engine& engine = Engine::Get();
  // Checked before anything is set up, so an unknown scene leaves the screen size, audio and
  // renderer untouched.
  if (!engine.IsSceneRegistered(o.scene)) {
    Log::Error("unknown scene '" + o.scene + "'");
    return -1;
  }
  Input::SetScreenSize(o.screenWidth, o.screenHeight);
  if (!Audio::backend()) Audio::Start(CreateSilentAudioBackend());  // headless never opens a sound card
  // Without a context the renderer still answers visibility, as it does with a window.
  Renderer::Install();
  engine.RequestLoad(o.scene, LoadSceneMode::Single);
  engine.ProcessSceneLoads();
  std::vector<ScriptedInput> script = o.script;
  // The list need not arrive in frame order: a "key" at frame 5 puts its release at 6 ahead of a
  // later line for frame 5. The stable sort keeps events of one frame in script order, so a press
  // stays before its release.
  std::stable_sort(script.begin(), script.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
  size_t next = 0;
  // Events due are queued before the frame runs: with stamps 0, 0, 3, two go in before frame 0 and
  // one before frame 3. An event stamped o.frames or later is not queued.
  for (long long f = 0; f < o.frames; ++f) {
    while (next < script.size() && script[next].frame <= f) Input::Queue(script[next++].event);
    engine.Frame(o.frameTime);
    // Frame f has already run here, so a quit during frame 0 returns 1.
    if (engine.quitRequested()) return f + 1;  // the game ended itself (its quit dialog)
  }
  return o.frames;
}

KeyCode KeyCodeFromName(const std::string& raw) {
  std::string n = raw;
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
  // char can hold.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  static const std::pair<const char*, KeyCode> names[] = {
      {"escape", KeyCode::Escape},
      {"back", KeyCode::Escape},
      {"space", KeyCode::Space},
      {"enter", KeyCode::Enter},
      {"backspace", KeyCode::Backspace},
      {"delete", KeyCode::Delete},
      {"tab", KeyCode::Tab},
      {"left", KeyCode::Left},
      {"right", KeyCode::Right},
      {"up", KeyCode::Up},
      {"down", KeyCode::Down},
      {"home", KeyCode::Home},
      {"end", KeyCode::End},
      {"pageup", KeyCode::PageUp},  // the script's names for Page Up and Page Down
      {"pagedown", KeyCode::PageDown},
      {"f11", KeyCode::F11},
      {"pause", KeyCode::Pause},
  };
  for (auto& [name, key] : names)
    if (n == name) return key;
  // Relies on the digit codes being consecutive from Num0: "7" becomes Num0 + 7.
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (n[0] - '0'));
  // The same for letters, lower-cased above: "C" becomes A + 2.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  return KeyCode::None;
}

// Appends to out as lines are accepted and does not clear it, so after a failure it still holds
// the events of the lines before the bad one.
bool ParseInputScript(const std::string& text, long long frames, std::vector<ScriptedInput>& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    // Cut before any parsing, so a text event cannot contain '#'.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    long long frame;
    std::string verb;
    if (!(in >> frame)) {
      // No number is fine on a blank or comment-only line; '\r' is in the set so that blank lines
      // with Windows endings pass too.
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      error = "line " + std::to_string(lineNo) + ": expected a frame number";
      return false;
    }
    if (frame < 0 || !(in >> verb)) {
      error = "line " + std::to_string(lineNo) + ": expected a frame number and an event";
      return false;
    }
    if (frame >= frames) {
      error = "line " + std::to_string(lineNo) + ": frame " + std::to_string(frame) + " is outside the run (0 to " +
              std::to_string(frames - 1) + ")";
      return false;
    }
    ScriptedInput s;
    s.frame = frame;
    if (verb == "down" || verb == "up" || verb == "move") {
      float x, y;
      if (!(in >> x >> y)) {
        error = "line " + std::to_string(lineNo) + ": " + verb + " needs X and Y";
        return false;
      }
      s.event.type = verb == "down" ? InputEvent::Type::PointerDown
                     : verb == "up" ? InputEvent::Type::PointerUp
                                    : InputEvent::Type::PointerMove;
      s.event.position = {x, y};
      out.push_back(s);
    } else if (verb == "keydown" || verb == "keyup" || verb == "key") {
      std::string name;
      in >> name;
      // A missing key name leaves the string empty, which maps to None and is reported as an
      // unknown key.
      KeyCode k = KeyCodeFromName(name);
      if (k == KeyCode::None) {
        error = "line " + std::to_string(lineNo) + ": unknown key '" + name + "'";
        return false;
      }
      s.event.type = verb == "keyup" ? InputEvent::Type::KeyUp : InputEvent::Type::KeyDown;
      s.event.key = k;
      out.push_back(s);
      if (verb == "key") {
        // The second event reuses s, so the release carries the same key as the press.
        s.frame = frame + 1;
        s.event.type = InputEvent::Type::KeyUp;
        out.push_back(s);
      }
    } else if (verb == "wheel") {
      float x, y, dx, dy;
      if (!(in >> x >> y >> dx >> dy)) {
        error = "line " + std::to_string(lineNo) + ": wheel needs X Y DX DY";
        return false;
      }
      s.event.type = InputEvent::Type::Scroll;
      s.event.position = {x, y};
      s.event.scroll = {dx, dy};
      out.push_back(s);
    } else if (verb == "text") {
      std::string rest;
      // Leading blanks are skipped, but spaces inside the text are kept, which >> into a string
      // would not do.
      std::getline(in >> std::ws, rest);
      s.event.type = InputEvent::Type::Text;
      s.event.text = rest;
      out.push_back(s);
    } else {
      error = "line " + std::to_string(lineNo) + ": unknown event '" + verb + "'";
      return false;
    }
  }
  return true;
}

}  // namespace platform
