/*
 * Turns input events from the backends into a per-frame snapshot that game code can poll. The
 * Queue functions append to a locked list, and BeginFrame takes that list once per frame and
 * replays it in arrival order into key, pointer, text and scroll state. The getters read that
 * state without the lock, so they belong on the thread that runs BeginFrame. The stick, gamepad
 * flag and screen size bypass the queue and change as soon as they are set.
 */
#include "platform/core/Input.h"

#include <array>
#include <mutex>

namespace platform {
namespace {
constexpr size_t KEY_COUNT = static_cast<size_t>(KeyCode::Count);
struct InputState {
  // Guards the handover through `queued`; BeginFrame updates the other fields after releasing it.
  std::mutex mutex;
  std::vector<InputEvent> queued;
  std::vector<InputEvent> frame;
  std::array<bool, KEY_COUNT> held{}, down{}, up{};
  bool pointerPressed = false;
  Vec2 pointer{0, 0};
  std::string text;
  Vec2 scroll{0, 0};
  Vec2 stick{0, 0};
  bool gamepad = false;
  int width = REFERENCE_SCREEN_WIDTH, height = REFERENCE_SCREEN_HEIGHT;
};
InputState& S() {
  static InputState s;
  return s;
}
// An out-of-range code, Count included, falls back to slot 0, so the key arrays are never indexed
// past their end.
size_t Idx(KeyCode k) { return static_cast<size_t>(k) < KEY_COUNT ? static_cast<size_t>(k) : 0; }
}  // namespace

void Input::Queue(const InputEvent& e) {
  std::lock_guard lock(S().mutex);
  S().queued.push_back(e);
}

void Input::QueuePointer(InputEvent::Type type, Vec2 position, int pointerId) {
  InputEvent e;
  e.type = type;
  e.position = position;
  e.pointerId = pointerId;
  Queue(e);
}

void Input::QueueKey(KeyCode key, bool down) {
  InputEvent e;
  e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
  e.key = key;
  Queue(e);
}

void Input::QueueText(const std::string& utf8) {
  InputEvent e;
  e.type = InputEvent::Type::Text;
  e.text = utf8;
  Queue(e);
}

void Input::QueueTextEditing(const std::string& utf8, int cursor) {
  InputEvent e;
  e.type = InputEvent::Type::TextEditing;
  e.text = utf8;
  e.cursor = cursor;
  Queue(e);
}

void Input::QueueScroll(Vec2 position, Vec2 notches) {
  InputEvent e;
  e.type = InputEvent::Type::Scroll;
  e.position = position;
  e.scroll = notches;
  Queue(e);
}

// The reference stays valid, but the next BeginFrame replaces the contents.
const std::vector<InputEvent>& Input::events() { return S().frame; }
bool Input::GetKey(KeyCode k) { return S().held[Idx(k)]; }
bool Input::GetKeyDown(KeyCode k) { return S().down[Idx(k)]; }
bool Input::GetKeyUp(KeyCode k) { return S().up[Idx(k)]; }
bool Input::GetBackKeyDown() {
  return GetKeyDown(KeyCode::Escape) || GetKeyDown(KeyCode::GamepadEast) || GetKeyDown(KeyCode::GamepadBack);
}
bool Input::GetBackKeyUp() {
  return GetKeyUp(KeyCode::Escape) || GetKeyUp(KeyCode::GamepadEast) || GetKeyUp(KeyCode::GamepadBack);
}
bool Input::pointerPressed() { return S().pointerPressed; }
Vec2 Input::pointerPosition() { return S().pointer; }
const std::string& Input::inputString() { return S().text; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }
Vec2 Input::gamepadLeftStick() { return S().stick; }
void Input::SetGamepadLeftStick(Vec2 v) { S().stick = v; }
bool Input::gamepadConnected() { return S().gamepad; }
void Input::SetGamepadConnected(bool c) { S().gamepad = c; }
int Input::screenWidth() { return S().width; }
int Input::screenHeight() { return S().height; }
void Input::SetScreenSize(int w, int h) {
  // Zero or negative sizes become 1, so a 0x0 window reads as 1x1 and dividing by the size stays
  // defined.
  S().width = w > 0 ? w : 1;
  S().height = h > 0 ? h : 1;
}

void Input::BeginFrame() {
  auto& s = S();
  {
    std::lock_guard lock(s.mutex);
    // Swapping keeps the lock short and reuses both buffers; `queued` then holds last frame's
    // events, which the clear drops.
    s.frame.swap(s.queued);
    s.queued.clear();
  }
  // These four last one frame, while held keys and the pointer carry over.
  s.down.fill(false);
  s.up.fill(false);
  s.text.clear();
  s.scroll = {0, 0};
  for (const InputEvent& e : s.frame) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        s.pointerPressed = true;
        s.pointer = e.position;
        break;
      case InputEvent::Type::PointerUp:
        // A press and release in one batch ends up false here; such a tap shows only in events().
        s.pointerPressed = false;
        s.pointer = e.position;
        break;
      case InputEvent::Type::PointerMove: s.pointer = e.position; break;
      case InputEvent::Type::KeyDown:
        // Repeated KeyDowns of a held key give no new edge. Down then up within one batch sets
        // both edges and leaves held false.
        if (!s.held[Idx(e.key)]) s.down[Idx(e.key)] = true;
        s.held[Idx(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (s.held[Idx(e.key)]) s.up[Idx(e.key)] = true;
        s.held[Idx(e.key)] = false;
        break;
      case InputEvent::Type::Text: s.text += e.text; break;
      case InputEvent::Type::Scroll: s.scroll += e.scroll; break;
      case InputEvent::Type::TextEditing: break;  // only a field being edited shows it
    }
  }
}

// The screen size is kept.
void Input::Reset() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.queued.clear();
  s.frame.clear();
  s.held.fill(false);
  s.down.fill(false);
  s.up.fill(false);
  s.pointerPressed = false;
  s.pointer = {0, 0};
  s.text.clear();
  s.scroll = {0, 0};
  s.stick = {0, 0};
  s.gamepad = false;
}

}  // namespace platform
