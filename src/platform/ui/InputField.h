#pragma once
// A one-line text input field. A press on it takes the keyboard focus; typed text (UTF-8 text
// events), Backspace, Delete, Left/Right/Home/End and Ctrl+V (through Clipboard) edit it; Enter,
// Escape or losing the focus (a press elsewhere, the field hidden) ends the edit. Typed and
// pasted text is sanitised: malformed UTF-8, control characters and newlines are dropped.
// While it is edited the system's text entry is on (TextInput), and an input method's
// composition shows at the caret until it is typed.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class InputField : public Component, public KeyboardFocusHandler, public PointerDownHandler {
 public:
  // The label that shows the text, and an optional graphic shown while the text is empty.
  Text* textComponent() const { return _textComponent.get(); }
  void SetTextComponent(Text* t);
  Graphic* placeholder() const { return _placeholder.get(); }
  void SetPlaceholder(Graphic* g);

  const std::string& text() const { return _text; }
  // Sanitised and cut to the character limit; calls onValueChanged when the text changes.
  void SetText(const std::string& s);
  void SetTextWithoutNotify(const std::string& s);
  // Most code points the field holds; 0 = no limit. Lowering it cuts the current text.
  int characterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int n);
  bool interactable() const { return _interactable; }
  void SetInteractable(bool b);
  bool isFocused() const { return _focused; }
  // Code point index of the caret.
  size_t caretPosition() const { return _caret; }
  // An input method's composition being shown at the caret (not part of text()).
  const std::string& composition() const { return _composition; }

  // Takes or gives up the keyboard focus as a press would.
  void ActivateInputField();
  void DeactivateInputField();

  UiEvent<const std::string&> onValueChanged;  // every change of the text
  UiEvent<const std::string&> onEndEdit;       // the edit ended (Enter or focus lost)

  void OnPointerDown(PointerEvent& e) override;
  void OnFocusGained() override;
  void OnFocusLost() override;
  void OnTextInput(const std::string& utf8) override;
  void OnTextEditing(const std::string& utf8, int cursor) override;
  void OnKeyDown(KeyCode key) override;

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  void Insert(const std::string& utf8);
  void Replace(std::u32string cps, bool notify);
  void Refresh();

  Ref<Text> _textComponent;
  Ref<Graphic> _placeholder;
  Ref<Image> _caretImage;
  std::string _text;
  std::u32string _cps;
  size_t _caret = 0;
  std::string _composition;      // sanitised
  size_t _compositionCaret = 0;  // code points into the composition
  int _characterLimit = 0;
  bool _interactable = true;
  bool _focused = false;
  float _blink = 0;
};

}  // namespace platform
