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
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Text };
  Type type = Type::PointerMove;
  Vec2 position{0, 0};  // pointer events
  KeyCode key = KeyCode::None;
  std::string text;   // Text events: UTF-8
  int pointerId = 0;  // pointer events: 0 for the mouse and the first finger, others for more fingers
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

  // This frame's events, in the order they happened.
  static const std::vector<InputEvent>& events();
  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool pointerPressed();
  static Vec2 pointerPosition();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();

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
