#pragma once
// The player's input area during a race. A finger going down is the tap that asks for a higher
// jump; dragging sideways steers. Everything it reports lasts exactly one frame: the late tick
// clears it, so pointer events must reach it before the balls' frame ticks (the event system
// delivers them in the frame's UI-events slot; virtual fingers in their input ticks).
#include "platform/core/Core.h"

namespace Game07SceneGroup {

class TouchSensor : public platform::Component {
 public:
  static constexpr float FLICK_LEN = 30.0f;  // reference pixels
  // Diagonal of the 1080 x 1920 reference layout, in reference pixels.
  static constexpr float REFERENCE_DIAGONAL = 2202.91f;

  enum class Type { FlickUp = 0, FlickDown = 1, FlickLeft = 2, FlickRight = 3, Tap = 4, Touch = 5 };

  // One pointer event as the UI event system (or a bot) hands it over.
  struct PointerEvent {
    platform::Vec2 position{0.0f, 0.0f};  // screen pixels, origin bottom-left, y up
  };

  // Pointer handlers. Events are ignored while the sensor is switched off (its object hidden),
  // as the event system would not deliver them. A drag's begin and end carry no movement of their
  // own: the event system follows a begin with a drag at the same position.
  void OnPointerDown(const PointerEvent& e);
  void OnPointerUp(const PointerEvent& e);
  void OnBeginDrag(const PointerEvent& e);
  void OnDrag(const PointerEvent& e);
  void OnEndDrag(const PointerEvent& e);

  // Whether an input of `type` was seen this frame.
  bool IsInput(Type type) const { return (_flag & (1 << static_cast<int>(type))) != 0; }
  // Finger speed this frame, reference pixels per second, positive when the finger moves left.
  float dragVlcX() const { return _dragVlcX; }
  // Positive when the finger moves down.
  float dragVlcY() const { return _dragVlcY; }
  // Screen pixels to reference pixels, for the screen as it is now: the sensor follows window
  // resizes (each event takes the scale afresh).
  float flickLenScale() const {
    return FlickLenScaleFor(platform::Input::screenWidth(), platform::Input::screenHeight());
  }
  static float FlickLenScaleFor(int screenWidth, int screenHeight);
  bool isDragEnabled() const { return _enableDrag; }

  // Switch the sensor on at the start signal (clears this frame's inputs) and off at the end.
  void MoveStart();
  void MoveEnd();

 protected:
  void OnCreate() override;
  void OnLateTick() override;

 private:
  bool Receives() const { return isActiveAndEnabled(); }
  void SetFlag(Type type) { _flag |= 1 << static_cast<int>(type); }

  int _flag = 0;
  float _touchStartPosX = 0.0f, _touchStartPosY = 0.0f;
  float _touchPosX = 0.0f, _touchPosY = 0.0f;
  bool _enableDrag = false;
  float _dragVlcX = 0.0f, _dragVlcY = 0.0f;
  float _flickLenScale = 1.0f;
};

}  // namespace Game07SceneGroup
