/*
 * Edits one line of state, the text as code points with a caret index, and mirrors it into a
 * label, a placeholder and a caret bar. Typed text and pastes go through Insert, which trims them
 * to the character limit; every change of text ends in Replace, which keeps the UTF-8 copy in step
 * and reports real changes. Refresh redraws everything from that state. Typing, composition and
 * keys count only between OnFocusGained and OnFocusLost, which also start and stop the platform's
 * text input.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Utf8.h"

namespace platform {

namespace {
constexpr float CARET_BLINK = 0.53f;  // seconds on, then as long off
constexpr float CARET_WIDTH = 4.0f;   // canvas units
}  // namespace

void InputField::OnCreate() {
  // A label assigned earlier is kept; otherwise one is looked for among the children.
  if (!_textComponent) _textComponent = gameObject().GetComponentInChildren<Text>(true);
  // The caret: a thin bar beside the label, hidden until the field is edited.
  GameObject* caret = GameObject::Create("Caret", _textComponent ? &_textComponent->transform() : &transform());
  auto* rt = caret->AddComponent<RectTransform>();
  rt->Place({0, 0}, {CARET_WIDTH, 10}, {0, 0}, {0.5f, 0.0f});
  auto* img = caret->AddComponent<Image>();
  // The bar must not catch pointer hits meant for the field.
  img->SetRaycastTarget(false);
  img->SetEnabled(false);
  _caretImage = img;
  Refresh();
}

void InputField::OnDisabled() {
  if (_focused) DeactivateInputField();
}

// Ends text input directly rather than through OnFocusLost, so onEndEdit is not raised here.
void InputField::OnDestroyed() {
  if (_focused) TextInput::Stop();
}

void InputField::SetTextComponent(Text* t) {
  _textComponent = t;
  // The caret lives in the label's space.
  if (Image* caret = _caretImage.get()) caret->transform().SetParent(t ? &t->transform() : &transform(), false);
  Refresh();
}

void InputField::SetPlaceholder(Graphic* g) {
  _placeholder = g;
  Refresh();
}

// Common end of every text change. The caret is clamped before Refresh places it, and listeners
// run last, when the text, its code points and the label already agree. Setting the same text
// again redraws but doesn't notify.
void InputField::Replace(std::u32string cps, bool notify) {
  if (_characterLimit > 0 && cps.size() > static_cast<size_t>(_characterLimit))
    cps.resize(static_cast<size_t>(_characterLimit));
  std::string s = utf8::Encode(cps);
  if (_caret > cps.size()) _caret = cps.size();
  bool changed = s != _text;
  _cps = std::move(cps);
  _text = std::move(s);
  Refresh();
  if (changed && notify) onValueChanged.Invoke(_text);
}

void InputField::SetText(const std::string& s) {
  // Past any possible end, so Replace clamps it to the new length: after setting "abc" the caret
  // is 3.
  _caret = SIZE_MAX;
  Replace(utf8::Decode(utf8::Sanitize(s)), true);
}

void InputField::SetTextWithoutNotify(const std::string& s) {
  _caret = SIZE_MAX;
  Replace(utf8::Decode(utf8::Sanitize(s)), false);
}

// Zero or less means no limit. A lower limit cuts the present text at once: 8 characters under a
// limit of 5 keep the first 5, and listeners are told.
void InputField::SetCharacterLimit(int n) {
  _characterLimit = n < 0 ? 0 : n;
  Replace(_cps, true);
}

void InputField::SetInteractable(bool b) {
  _interactable = b;
  if (!b) DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (EventSystem* es = EventSystem::current()) es->SetSelected(&gameObject());
}

// Normally gives up the selection; OnFocusLost is called directly only when the field is still
// focused without being the selected object.
void InputField::DeactivateInputField() {
  if (EventSystem* es = EventSystem::current(); es && es->selected() == &gameObject())
    es->SetSelected(nullptr);
  else if (_focused)
    OnFocusLost();
}

void InputField::OnPointerDown(PointerEvent&) {}  // the event system moves the focus here

void InputField::OnFocusGained() {
  // A refused field may stay selected, but with _focused false it ignores typing and keys.
  if (!_interactable || !isActiveAndEnabled()) return;
  _focused = true;
  _caret = _cps.size();
  _blink = 0;
  _composition.clear();
  Refresh();
  const RectTransform* rt = gameObject().GetComponent<RectTransform>();
  TextInput::Start(rt ? rt->screenRect() : UiRect{});
}

void InputField::OnFocusLost() {
  if (!_focused) return;
  // Cleared first, so a nested call returns at once and onEndEdit fires once per edit.
  _focused = false;
  _composition.clear();  // an unfinished composition is dropped, as the input method drops it
  TextInput::Stop();
  Refresh();
  onEndEdit.Invoke(_text);
}

void InputField::OnTextEditing(const std::string& utf8, int cursor) {
  if (!_focused) return;
  _composition = utf8::Sanitize(utf8);
  const size_t n = utf8::Length(_composition);
  // Counted in characters within the composition; a negative cursor means its end, and one too
  // large is clamped.
  _compositionCaret = cursor < 0 ? n : std::min(static_cast<size_t>(cursor), n);
  _blink = 0;
  Refresh();
}

void InputField::Insert(const std::string& utf8Text) {
  std::u32string add = utf8::Decode(utf8::Sanitize(utf8Text));
  if (add.empty()) return;
  if (_characterLimit > 0) {
    // With a limit of 5 and 4 characters present, room is 1, so only the first character of a
    // paste goes in.
    size_t room = _cps.size() < static_cast<size_t>(_characterLimit) ? _characterLimit - _cps.size() : 0;
    if (add.size() > room) add.resize(room);
    if (add.empty()) return;
  }
  std::u32string next = _cps;
  next.insert(std::min(_caret, next.size()), add);
  // Set before Replace, whose Refresh already draws the caret after the inserted characters.
  _caret = std::min(_caret, _cps.size()) + add.size();
  Replace(std::move(next), true);
}

void InputField::OnTextInput(const std::string& s) {
  if (!_focused) return;
  // Ctrl+V also arrives as text "v" on some systems; the paste has already happened.
  if (EventSystem* es = EventSystem::current(); es && es->controlHeld()) return;
  _blink = 0;
  _composition.clear();  // the input method's choice arrives as typed text
  Insert(s);
}

void InputField::OnKeyDown(KeyCode key) {
  if (!_focused) return;
  // Restarts the blink so the caret is visible right after a key.
  _blink = 0;
  switch (key) {
    case KeyCode::Enter:
    case KeyCode::Escape: DeactivateInputField(); break;
    case KeyCode::Backspace:
      // The caret is an index between code points, so one press removes one code point, however
      // many bytes it takes in UTF-8.
      if (_caret > 0 && _caret <= _cps.size()) {
        std::u32string next = _cps;
        next.erase(_caret - 1, 1);
        --_caret;
        Replace(std::move(next), true);
      }
      break;
    case KeyCode::Delete:
      if (_caret < _cps.size()) {
        std::u32string next = _cps;
        next.erase(_caret, 1);
        Replace(std::move(next), true);
      }
      break;
    case KeyCode::Left:
      if (_caret > 0) --_caret;
      Refresh();
      break;
    case KeyCode::Right:
      if (_caret < _cps.size()) ++_caret;
      Refresh();
      break;
    case KeyCode::Home:
      _caret = 0;
      Refresh();
      break;
    case KeyCode::End:
      _caret = _cps.size();
      Refresh();
      break;
    case KeyCode::V:
      if (EventSystem* es = EventSystem::current(); es && es->controlHeld()) Insert(Clipboard::GetText());
      break;
    default: break;
  }
}

void InputField::Refresh() {
  // A composition shows inside the text at the caret, the caret inside it.
  size_t caretShown = std::min(_caret, _cps.size());
  if (Text* t = _textComponent.get()) {
    if (_composition.empty()) {
      t->SetText(_text);
    } else {
      const std::u32string comp = utf8::Decode(_composition);
      std::u32string shown = _cps;
      shown.insert(caretShown, comp);
      t->SetText(utf8::Encode(shown));
      // With the caret at 2 and the composition's own caret at 1, the bar stands at 3. Only the
      // label gets the mixed text; _cps and _text stay untouched until the text is typed.
      caretShown += _compositionCaret;
    }
  }
  if (Graphic* p = _placeholder.get()) p->SetEnabled(_text.empty() && _composition.empty() && !_focused);
  Image* caret = _caretImage.get();
  if (!caret) return;
  // One cycle lasts 1.06 seconds: at 0.6 the bar is hidden, at 1.2 (0.14 into the next cycle) it
  // shows again.
  bool show = _focused && std::fmod(_blink, 2 * CARET_BLINK) < CARET_BLINK;
  caret->SetEnabled(show);
  if (Text* t = _textComponent.get(); t && show) {
    float ascent = 0, descent = 0;
    Vec2 p = t->CaretLocal(caretShown, &ascent, &descent);
    caret->SetColor(t->color());
    if (auto* rt = caret->rectTransform()) {
      // Anchored at the label's pivot, so the anchored position is the label's local point.
      Vec2 pivot = t->rectTransform() ? t->rectTransform()->pivot() : Vec2(0.5f);
      // The bar is placed by its bottom centre: with ascent 16 and descent -4 it is 20 high and
      // starts 4 below the caret point.
      rt->Place(pivot, {CARET_WIDTH, ascent - descent}, {p.x, p.y + descent}, {0.5f, 0.0f});
    }
  }
}

void InputField::OnTick() {
  if (!_focused) return;
  // Unscaled time keeps the caret blinking at the same rate whatever the game's time scale.
  _blink += Time::unscaledDeltaTime();
  Refresh();
}

}  // namespace platform
