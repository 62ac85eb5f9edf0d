#pragma once
// Runs the engine without a window: a fixed frame time, scripted input, no drawing.
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace platform {

struct ScriptedInput {
  long long frame = 0;  // delivered at the start of this frame (0-based)
  InputEvent event;
};

struct HeadlessRunOptions {
  std::string scene;  // loaded in single mode before frame 0
  long long frames = 60;
  float frameTime = 1.0f / 60.0f;  // unscaled seconds per frame
  int screenWidth = REFERENCE_SCREEN_WIDTH;
  int screenHeight = REFERENCE_SCREEN_HEIGHT;
  std::vector<ScriptedInput> script;
};

// Returns the number of frames run (fewer when the game asked to quit); -1 when the scene is not
// registered.
long long RunHeadless(const HeadlessRunOptions& options);

// Parses an input script for a run of `frames` frames: one event per line, "FRAME down X Y",
// "FRAME up X Y", "FRAME move X Y", "FRAME keydown KEY", "FRAME keyup KEY", "FRAME key KEY" (down
// in FRAME, up in FRAME + 1), "FRAME text STRING", "FRAME wheel X Y DX DY" (wheel notches at pixel
// X, Y; DY > 0 turns it up, away from the player). '#' starts a comment. Pointer positions are
// pixels, bottom-left origin. A frame outside 0..frames-1 is an error, like a malformed line.
bool ParseInputScript(const std::string& text, long long frames, std::vector<ScriptedInput>& out, std::string& error);

// "space" -> KeyCode::Space and so on (case-insensitive); None when unknown.
KeyCode KeyCodeFromName(const std::string& name);

}  // namespace platform
