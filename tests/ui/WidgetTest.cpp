#include "platform/ui/TextInput.h"
#include "platform/ui/Utf8.h"
#include "ui/UiFixture.h"

using namespace platform;

namespace {
struct ScrollFixture {
  Canvas* canvas;
  ScrollRect* scroll;
  RectTransform* content;
};
ScrollFixture MakeScroll(ScrollRect::MovementType type) {
  ScrollFixture f;
  f.canvas = CreateCanvas("Canvas");
  auto* view = CreateUiObject("View", &f.canvas->transform());
  view->Place({0.5f, 0.5f}, {600, 400});
  view->gameObject().AddComponent<Image>();
  f.scroll = view->gameObject().AddComponent<ScrollRect>();
  f.content = CreateUiObject("Content", view->transform().parent() ? &view->transform() : nullptr);
  f.content->Place({0, 0.5f}, {3000, 400}, {0, 0}, {0, 0.5f});  // left edge at the view's left edge
  f.scroll->SetContent(f.content);
  f.scroll->SetVertical(false);
  f.scroll->SetMovementType(type);
  return f;
}
}  // namespace

TEST_F(UiTest, ScrollListGlidesAfterAFlingAndSlowsToAStop) {
  auto f = MakeScroll(ScrollRect::MovementType::Elastic);
  Frame();
  const Vec2 c = f.canvas->CanvasToScreen({0, 0});
  Down(c);
  Frame();
  for (int i = 1; i <= 6; ++i) {
    Move(c - Vec2(20.0f * i, 0));
    Frame();
  }
  EXPECT_NEAR(f.content->anchoredPosition().x, -100, 1e-3) << "follows the finger from where the drag began";
  EXPECT_LT(f.scroll->velocity().x, -300) << "20 px per frame at 60 fps is about -1200 units/s";
  Up(c - Vec2(120, 0));
  Frame();
  float released = f.content->anchoredPosition().x;
  float v0 = f.scroll->velocity().x;
  Frame(30);
  float afterHalfSecond = f.content->anchoredPosition().x;
  EXPECT_LT(afterHalfSecond, released - 50) << "inertia carries on after release";
  EXPECT_GT(f.scroll->velocity().x, v0) << "and decelerates";
  EXPECT_NEAR(f.scroll->velocity().x, v0 * std::pow(0.135f, 0.5f), std::fabs(v0) * 0.05f);
  Frame(600);
  EXPECT_EQ(f.scroll->velocity().x, 0.0f) << "a glide ends";
  float rest = f.content->anchoredPosition().x;
  Frame(10);
  EXPECT_EQ(f.content->anchoredPosition().x, rest);

  // StopMovement ends a glide at once.
  f.scroll->SetVelocity({-2000, 0});
  Frame();
  f.scroll->StopMovement();
  float stopped = f.content->anchoredPosition().x;
  Frame(5);
  EXPECT_EQ(f.content->anchoredPosition().x, stopped);
  EXPECT_EQ(f.content->anchoredPosition().y, 0.0f) << "vertical scrolling is off";
}

TEST_F(UiTest, ScrollListEdgesClampOrSpringBack) {
  for (auto type : {ScrollRect::MovementType::Clamped, ScrollRect::MovementType::Elastic}) {
    Engine::Reset();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    auto f = MakeScroll(type);
    Frame();
    const Vec2 c = f.canvas->CanvasToScreen({0, 0});
    Down(c);
    Frame();
    Move(c + Vec2(20, 0));  // the drag begins
    Frame();
    Move(c + Vec2(300, 0));  // pull the first item away from the left edge
    Frame();
    float pulled = f.content->anchoredPosition().x;
    if (type == ScrollRect::MovementType::Clamped) {
      EXPECT_EQ(pulled, 0.0f);
    } else {
      EXPECT_GT(pulled, 0.0f);
      EXPECT_LT(pulled, 290.0f) << "elastic: resists beyond the edge";
    }
    Up(c + Vec2(300, 0));
    Frame(120);
    EXPECT_NEAR(f.content->anchoredPosition().x, 0.0f, 0.5f) << static_cast<int>(type);
    // The far end: content 3000 wide in a 600 view stops at -2400.
    f.scroll->SetVelocity({-100000, 0});
    Frame(120);
    EXPECT_NEAR(f.content->anchoredPosition().x, -2400.0f, 0.5f);
    EXPECT_NEAR(f.scroll->normalizedPosition().x, 1.0f, 1e-3);
  }
}

// A page of 3000 units in a 400-unit view, as the web view's: keys go to the topmost list the
// player can reach, and move it at once, never past its ends.
TEST_F(UiTest, ScrollKeysMoveTheTopmostReachableListWithinItsEnds) {
  Canvas* canvas = CreateCanvas("Canvas");
  auto* view = CreateUiObject("View", &canvas->transform());
  view->Place({0.5f, 0.5f}, {600, 400}, {0, 200});
  view->gameObject().AddComponent<Image>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  auto* content = CreateUiObject("Content", &view->transform());
  content->Place({0.5f, 1}, {600, 3000}, {0, 0}, {0.5f, 1});  // its top at the view's top
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  scroll->SetMovementType(ScrollRect::MovementType::Elastic);
  scroll->SetScrollSensitivity(100);
  Frame();
  struct Step {
    KeyCode key;
    float y;  // the content's position after it: how far down the page the view is
  } steps[] = {
      {KeyCode::Up, 0},  // already at the top
      {KeyCode::Down, 100},      {KeyCode::GamepadDpadDown, 200},
      {KeyCode::PageDown, 500},  // a view less one notch
      {KeyCode::Right, 500},     // the list does not scroll sideways
      {KeyCode::PageUp, 200},    {KeyCode::End, 2600},
      {KeyCode::PageDown, 2600},  // nothing beyond the end, not even elastically
      {KeyCode::Home, 0},
  };
  for (const Step& s : steps) {
    Input::QueueKey(s.key, true);
    Frame();
    Input::QueueKey(s.key, false);
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, s.y, 1e-3) << static_cast<int>(s.key);
  }

  // A list on a canvas drawn later, beside the first, takes the keys from it...
  Canvas* top = CreateCanvas("Top", 10);
  auto* other = CreateUiObject("Other", &top->transform());
  other->Place({0.5f, 0.5f}, {600, 300}, {0, -500});
  other->gameObject().AddComponent<Image>();
  auto* otherScroll = other->gameObject().AddComponent<ScrollRect>();
  auto* otherContent = CreateUiObject("Content", &other->transform());
  otherContent->Place({0.5f, 1}, {600, 900}, {0, 0}, {0.5f, 1});
  otherScroll->SetContent(otherContent);
  otherScroll->SetHorizontal(false);
  Frame();
  Input::QueueKey(KeyCode::Down, true);
  Frame();
  EXPECT_EQ(content->anchoredPosition().y, 0.0f);
  EXPECT_EQ(otherContent->anchoredPosition().y, 120.0f) << "one notch of the default 120 units";
  // ...but not while a dialog covers it (nor the list below, which the dialog covers too).
  Image* dialog = Box("Dialog", &CreateCanvas("Dialog", 20)->transform(), {1200, 2000});
  Input::QueueKey(KeyCode::Down, false);
  Input::QueueKey(KeyCode::Down, true);
  Frame();
  EXPECT_EQ(otherContent->anchoredPosition().y, 120.0f);
  EXPECT_EQ(content->anchoredPosition().y, 0.0f);
  // A dialog that catches no pointer covers nothing.
  dialog->SetRaycastTarget(false);
  Input::QueueKey(KeyCode::Down, false);
  Input::QueueKey(KeyCode::Down, true);
  Frame();
  EXPECT_EQ(otherContent->anchoredPosition().y, 240.0f);
}

TEST_F(UiTest, InputFieldTypesWithinItsLimitAndEndsEditOnEnterOrFocusLoss) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* box = Box("Field", &canvas->transform(), {600, 100}, {0, 200});
  auto* label = CreateUiObject("Text", &box->transform());
  label->Stretch();
  label->gameObject().AddComponent<Text>();
  auto* field = box->gameObject().AddComponent<InputField>();
  field->SetCharacterLimit(8);
  Image* elsewhere = Box("Elsewhere", &canvas->transform(), {300, 300}, {0, -400});
  std::vector<std::string> changed, ended;
  field->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  Frame();

  Input::QueueText("ignored");  // not focused yet
  Tap(Center(box->rectTransform()));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text(), "");
  Input::QueueText("Ballé");
  Input::QueueText("spire!!!");  // only three more fit
  Frame();
  EXPECT_EQ(field->text(), "Balléspi");
  EXPECT_EQ(field->textComponent()->text(), "Balléspi");
  Input::QueueKey(KeyCode::Backspace, true);
  Input::QueueKey(KeyCode::Backspace, false);
  Input::QueueText(
      "\xC3"
      "\xF0\x9F\x8E\x88");  // a cut-off sequence, then a balloon
  Frame();
  EXPECT_EQ(field->text(),
            "Ballésp"
            "\xF0\x9F\x8E\x88");
  EXPECT_EQ(changed.size(), 4u);
  EXPECT_TRUE(ended.empty());

  Input::QueueKey(KeyCode::Enter, true);
  Frame();
  EXPECT_FALSE(field->isFocused());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], field->text());

  // Paste: Ctrl+V takes the clipboard, sanitised and cut to the limit.
  Clipboard::SetHooks(
      [] {
        return std::string(
            "A\nB\x01"
            "C\xFF"
            "DEFGHIJ");
      },
      nullptr);
  field->SetText("");
  Tap(Center(box->rectTransform()));
  Input::QueueKey(KeyCode::Control, true);
  Input::QueueKey(KeyCode::V, true);
  Input::QueueText("v");
  Input::QueueKey(KeyCode::V, false);
  Input::QueueKey(KeyCode::Control, false);
  Frame();
  EXPECT_EQ(field->text(), "ABCDEFGH");

  // A press elsewhere ends the edit too.
  Tap(Center(elsewhere->rectTransform()));
  EXPECT_FALSE(field->isFocused());
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[1], "ABCDEFGH");

  // Lowering the limit cuts the text and says so.
  field->SetCharacterLimit(3);
  EXPECT_EQ(field->text(), "ABC");
  EXPECT_EQ(changed.back(), "ABC");
}

// An input method: its composition shows at the caret while the player composes (it is not the
// field's text yet), the chosen text arrives as typed text, and the system's text entry is on
// only while the field is edited, beside the field.
TEST_F(UiTest, InputFieldShowsAnInputMethodsCompositionAndTurnsTextEntryOnWhileEdited) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* box = Box("Field", &canvas->transform(), {600, 100}, {0, 200});
  auto* label = CreateUiObject("Text", &box->transform());
  label->Stretch();
  Text* text = label->gameObject().AddComponent<Text>();
  auto* field = box->gameObject().AddComponent<InputField>();
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
  Frame();
  EXPECT_FALSE(TextInput::active());
  Tap(Center(box->rectTransform()));
  ASSERT_TRUE(field->isFocused());
  EXPECT_TRUE(TextInput::active());
  EXPECT_EQ(TextInput::fieldRect(), box->rectTransform()->screenRect());

  Input::QueueText("ab");
  Input::QueueKey(KeyCode::Left, true);
  Frame();
  Input::QueueTextEditing("\u306B\u307B", 1);  // "nihon" half composed, its caret after the first kana
  Frame();
  EXPECT_EQ(field->text(), "ab");
  EXPECT_EQ(text->text(), "a\u306B\u307Bb") << "shown at the caret";
  EXPECT_EQ(field->composition(), "\u306B\u307B");
  Input::QueueTextEditing("", 0);
  Input::QueueText("\u65E5\u672C");  // the chosen kanji
  Frame();
  EXPECT_EQ(field->text(), "a\u65E5\u672Cb");
  EXPECT_EQ(text->text(), field->text());
  EXPECT_TRUE(field->composition().empty());

  // Escape ends the edit as Enter does; an unfinished composition is dropped with it.
  Input::QueueTextEditing("\u306B", 1);
  Input::QueueKey(KeyCode::Escape, true);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::active());
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0], "a\u65E5\u672Cb");
  EXPECT_EQ(text->text(), ended[0]);
  // A composition reaches only a field being edited.
  Input::QueueTextEditing("x", 1);
  Frame();
  EXPECT_EQ(text->text(), ended[0]);

  // A field hidden or destroyed while edited turns the text entry off.
  Tap(Center(box->rectTransform()));
  ASSERT_TRUE(TextInput::active());
  Destroy(&box->gameObject());
  Frame();
  EXPECT_FALSE(TextInput::active());
}

// Keys of a frame in which a field took any: screens that read keys themselves leave them alone,
// including the release of a key that went down in the field after the edit has ended.
TEST_F(UiTest, TheKeysAFieldTookAreNotTheScreens) {
  Canvas* canvas = CreateCanvas("Canvas");
  Image* box = Box("Field", &canvas->transform(), {600, 100}, {0, 200});
  CreateUiObject("Text", &box->transform())->gameObject().AddComponent<Text>();
  auto* field = box->gameObject().AddComponent<InputField>();
  Frame();
  EXPECT_FALSE(EventSystem::KeyboardTaken());
  Tap(Center(box->rectTransform()));
  EXPECT_TRUE(EventSystem::KeyboardTaken()) << "a field is edited";
  Input::QueueKey(KeyCode::Escape, true);
  Frame();
  EXPECT_FALSE(field->isFocused());
  EXPECT_TRUE(EventSystem::KeyboardTaken()) << "the Escape that ended the edit";
  Input::QueueKey(KeyCode::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetBackKeyUp());
  EXPECT_TRUE(EventSystem::KeyboardTaken()) << "... and its release a frame later";
  Frame();
  EXPECT_FALSE(EventSystem::KeyboardTaken());
  Input::QueueKey(KeyCode::Escape, true);
  Input::QueueKey(KeyCode::Escape, false);
  Frame();
  EXPECT_FALSE(EventSystem::KeyboardTaken()) << "a key with no field edited is the screen's";
}

TEST(Utf8, DecodesMalformedInputAsReplacementCharacters) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  const char32_t R = utf8::REPLACEMENT;
  const Case cases[] = {
      {"abc", U"abc"},
      {"\xC3\xA9", U"\u00E9"},
      {"\xC3", {R}},              // truncated
      {"\xC0\xAF", {R}},          // overlong
      {"\xED\xA0\x80", {R}},      // surrogate
      {"\xF4\x90\x80\x80", {R}},  // beyond U+10FFFF
      {"\x80x", {R, U'x'}},       // stray continuation
      {"\xE2\x82"
       "A",
       {R, U'A'}},  // cut short by an ASCII letter
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::Decode(c.in), c.out) << testing::PrintToString(c.in);
  EXPECT_EQ(utf8::Sanitize("a\tb\nc\xC3"
                           "d"),
            "abcd");
  EXPECT_EQ(utf8::Sanitize("a\nb", true), "a\nb");
}
