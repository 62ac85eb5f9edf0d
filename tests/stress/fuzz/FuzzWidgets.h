#pragma once
// A small screen of widgets for the input fuzzers: an event system, and on one canvas a name
// field (the title's: 12 bytes, counted by a StrLenLimiter), a button and a scroll list. Built
// once; the fuzzers keep feeding the same widgets, as a player's session would.
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "progression/LocalUserData.h"
#include "ui/StrLenLimiter.h"

namespace stress {

struct FuzzWidgets {
  static constexpr int NAME_LIMIT = LocalUserDataGroup::LocalUserData::PLAYER_NAME_BYTE_MAX;
  platform::InputField* field = nullptr;
  StrLenLimiterGroup::StrLenLimiter* limiter = nullptr;
  platform::Button* button = nullptr;
  int clicks = 0;

  static FuzzWidgets& Get() {
    static FuzzWidgets w = Build();
    return w;
  }

 private:
  static FuzzWidgets Build() {
    using namespace platform;
    Log::SetEcho(false);
    Engine::Reset();
    Input::SetScreenSize(1080, 1920);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    Canvas* canvas = CreateCanvas("Fuzz");
    FuzzWidgets w;
    RectTransform* box = CreateUiObject("Name", &canvas->transform());
    box->Place({0.5f, 0.5f}, {800, 120}, {0, 300});
    box->gameObject().AddComponent<Image>();
    w.field = box->gameObject().AddComponent<InputField>();
    RectTransform* label = CreateUiObject("Text", &box->transform());
    label->Stretch();
    w.field->SetTextComponent(label->gameObject().AddComponent<Text>());
    w.field->SetCharacterLimit(NAME_LIMIT);
    w.limiter = box->gameObject().AddComponent<StrLenLimiterGroup::StrLenLimiter>();
    RectTransform* ok = CreateUiObject("OK", &canvas->transform());
    ok->Place({0.5f, 0.5f}, {400, 140}, {0, -200});
    ok->gameObject().AddComponent<Image>();
    w.button = ok->gameObject().AddComponent<Button>();
    RectTransform* list = CreateUiObject("List", &canvas->transform());
    list->Place({0.5f, 0.5f}, {900, 600}, {0, -700});
    list->gameObject().AddComponent<Image>();
    ScrollRect* scroll = list->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = CreateUiObject("Content", &list->transform());
    content->Place({0.5f, 1}, {900, 3000}, {0, 0}, {0.5f, 1});
    scroll->SetContent(content);
    return w;
  }
};

}  // namespace stress
