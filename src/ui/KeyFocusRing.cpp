/*
 * Moves a focus index through a list of buttons by key or pad and draws a ring round the focused
 * one. OnTick reads the input, changes the index and runs the button's click handlers; OnLateTick
 * then fits the ring to whatever button the index names. The ring's active flag is also state:
 * while it is off, a direction key reveals the ring before it moves anything. Buttons and ring are
 * held as references that may be empty, so each use checks them.
 */
#include "ui/KeyFocusRing.h"

#include "platform/core/Core.h"
#include "platform/ui/EventSystem.h"

namespace KeyFocusRingGroup {

using namespace platform;

void KeyFocusRing::SetButtons(const std::vector<Button*>& buttons, int firstFocusIdx) {
  _buttons.clear();
  for (Button* b : buttons) _buttons.emplace_back(b);
  _firstFocusIdx = _focusIdx = firstFocusIdx;
}

Button* KeyFocusRing::focused() const {
  return _focusIdx >= 0 && _focusIdx < static_cast<int>(_buttons.size()) ? _buttons[_focusIdx].get() : nullptr;
}

bool KeyFocusRing::ringShown() const {
  RectTransform* ring = _ring.get();
  return ring && ring->gameObject().activeSelf();
}

void KeyFocusRing::ShowRing(bool show) {
  if (RectTransform* ring = _ring.get()) ring->gameObject().SetActive(show);
}

void KeyFocusRing::OnCreate() { ShowRing(false); }

void KeyFocusRing::OnEnabled() {
  // Each showing of the layer starts on its first button, with the ring as the player left it.
  _focusIdx = _firstFocusIdx;
}

bool KeyFocusRing::Covered() const {
  Button* b = focused();
  RectTransform* rt = b ? b->gameObject().GetComponent<RectTransform>() : nullptr;
  // With no button or rectangle to test, this counts as uncovered, so keys can still move the
  // focus off an empty slot.
  if (!rt) return false;
  for (GameObject* hit = EventSystem::RaycastTopmost(rt->screenRect().center()); hit;) {
    // The hit may be a child of the button, such as its label, so the climb through the parents
    // looks for the button itself.
    if (hit == &b->gameObject()) return false;
    Transform* up = hit->transform().parent();
    hit = up ? &up->gameObject() : nullptr;
  }
  return true;
}

void KeyFocusRing::MoveFocus(int dir) {
  const int n = static_cast<int>(_buttons.size());
  for (int i = 1; i <= n; ++i) {
    // The second % n lifts a negative remainder: with 3 buttons, stepping back from 0 gives -1,
    // then 2. At i = n the search is back at its start, so the focus stays put if no other button
    // is shown.
    const int idx = ((_focusIdx + dir * i) % n + n) % n;
    Button* b = _buttons[idx].get();
    if (b && b->gameObject().activeInHierarchy()) {
      _focusIdx = idx;
      return;
    }
  }
}

void KeyFocusRing::OnTick() {
  if (_buttons.empty()) return;
  // Done ahead of the returns below, so a pointer press hides the ring even while a text field has
  // the keyboard.
  for (const InputEvent& e : Input::events())
    if (e.type == InputEvent::Type::PointerDown) ShowRing(false);
  if (EventSystem::KeyboardTaken()) return;  // a text field types (its Enter ended the edit)
  const bool horizontal = _axis == Axis::Horizontal;
  const bool prev = horizontal ? Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::GamepadDpadLeft)
                               : Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::GamepadDpadUp);
  const bool next = Input::GetKeyDown(KeyCode::Tab) ||
                    (horizontal ? Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::GamepadDpadRight)
                                : Input::GetKeyDown(KeyCode::Down) || Input::GetKeyDown(KeyCode::GamepadDpadDown));
  const bool press = Input::GetKeyDown(KeyCode::Enter) || Input::GetKeyDown(KeyCode::Space) ||
                     Input::GetKeyDown(KeyCode::GamepadSouth);
  if (!prev && !next && !press) return;
  if (Covered()) return;  // a dialog over the layer has the keys
  // The first key only shows where the focus is; from then on keys move it.
  if (!ringShown() && !press) {
    ShowRing(true);
    // If the focused button is hidden, the same key goes on to find a shown one.
    if (Button* b = focused(); b && b->gameObject().activeInHierarchy()) return;
  }
  ShowRing(true);
  // Both directions in one frame cancel out.
  if (prev != next) MoveFocus(next ? 1 : -1);
  if (press)
    if (Button* b = focused(); b && b->interactable() && b->isActiveAndEnabled()) b->onClick.Invoke();
}

// After every tick, so that the ring follows a button that moved or pulsed in it.
void KeyFocusRing::OnLateTick() {
  RectTransform* ring = _ring.get();
  Button* b = focused();
  if (!ring || !ring->gameObject().activeSelf() || !b) return;
  auto* rt = b->gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  Vec3 corners[4];
  rt->GetWorldCorners(corners);
  const Vec3 centre = (corners[0] + corners[2]) * 0.5f;
  const float unit = ring->transform().parent() ? ring->transform().parent()->lossyScale().x : 1.0f;
  // Size delta is in the parent's units: 150 world units under a parent scale of 0.5 become 300,
  // and the margins make it 344.
  const Vec2 size = Vec2(corners[2].x - corners[0].x, corners[2].y - corners[0].y) / (unit != 0.0f ? unit : 1.0f);
  ring->SetPivot(Vec2(0.5f, 0.5f));
  ring->SetSizeDelta(size + Vec2(RING_MARGIN * 2.0f));
  ring->transform().SetPosition(Vec3(centre.x, centre.y, ring->transform().position().z));
}

}  // namespace KeyFocusRingGroup
