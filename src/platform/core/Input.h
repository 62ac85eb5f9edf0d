#pragma once
// Raw input of one frame: keys and the single pointer (mouse, or a finger driving the same
// pointer). Backends queue events at any time; Engine::Frame takes them at the start of a frame.
// Pointer positions are screen pixels with (0, 0) at the bottom-left, y up.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

enum class KeyCode {
  None = 0,
  Escape,  // also the phone's back key
  Space,
  Enter,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  F11,
  Pause,  // the debug pause key
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  GamepadSouth,
  GamepadEast,
  GamepadWest,
  GamepadNorth,
  GamepadStart,
  GamepadBack,
  GamepadLeftShoulder,
  GamepadRightShoulder,
  GamepadDpadLeft,
  GamepadDpadRight,
  GamepadDpadUp,
  GamepadDpadDown,
  Control,  // either Ctrl key (paste into an input field)
  Count
};

struct InputEvent {
  // TextEditing: an input method's composition so far (not typed yet; the Text event that ends
  // it brings the chosen text), `text` the whole composition and `cursor` its caret, in code
  // points. An empty composition ends one without typing anything.
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text, Scroll, TextEditing };
  Type type = Type::PointerMove;
  Vec2 position{0, 0};  // pointer events, and where the pointer was for Scroll events
  KeyCode key = KeyCode::None;
  std::string text;   // Text and TextEditing events: UTF-8
  int cursor = 0;     // TextEditing events: the composition's caret, in code points
  int pointerId = 0;  // pointer events: 0 for the mouse and the first finger, others for more fingers
  // Scroll events (the mouse wheel, a touchpad's two-finger scroll): notches, fractional on
  // touchpads; +x to the right, +y away from the player (the wheel turned up).
  Vec2 scroll{0, 0};
};

// The portrait screen the UI is laid out for, in pixels of the reference layout (canvases fit it
// into the real screen), and the screen size headless runs have unless told otherwise.
inline constexpr int REFERENCE_SCREEN_WIDTH = 1080;
inline constexpr int REFERENCE_SCREEN_HEIGHT = 1920;

class Input {
 public:
  static void Queue(const InputEvent& e);
  static void QueuePointer(InputEvent::Type type, Vec2 position, int pointerId = 0);
  static void QueueKey(KeyCode key, bool down);
  static void QueueText(const std::string& utf8);
  static void QueueTextEditing(const std::string& utf8, int cursor);
  static void QueueScroll(Vec2 position, Vec2 notches);

  // This frame's events, in the order they happened.
  static const std::vector<InputEvent>& events();
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  // The phone's back key, which on the desktop is Escape or a gamepad's B (east) or Back button.
  static bool GetBackKeyDown();  // one of them went down this frame
  static bool GetBackKeyUp();    // one of them went up this frame
  static bool pointerPressed();
  static Vec2 pointerPosition();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();
  // Wheel notches turned this frame (the sum of the Scroll events).
  static Vec2 mouseScrollDelta();

  // Gamepad axes in [-1, 1] (left stick), set by the backend; zero without a gamepad.
  static Vec2 gamepadLeftStick();
  static void SetGamepadLeftStick(Vec2 v);
  static bool gamepadConnected();
  static void SetGamepadConnected(bool connected);

  // Screen size in pixels (the drawable area; the headless backend reports its configured size).
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

  static void BeginFrame();
  static void Reset();
};

}  // namespace platform
