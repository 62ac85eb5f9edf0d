#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/headless/OffscreenGl.h"
#include "platform/core/Core.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

// One offscreen GL context of 540 x 960 (half the canvas's reference size: a canvas unit is half a
// pixel) for a suite of screen tests: made in the suite's SetUpTestSuite (Open), gone in its
// TearDownTestSuite (Close). Tests skip where none can be made.
struct SuiteGl {
  static void Open() {
    gl = std::make_unique<platform::OffscreenGl>();
    if (!gl->Create(540, 960)) reason = gl->error();
  }
  static void Close() {
    platform::Engine::Reset();
    gl.reset();
  }
  // Whether there is a context; with one, an empty world on its screen, the renderer installed.
  static bool Fresh() {
    if (!gl || !gl->valid()) return false;
    platform::Engine::Reset();
    platform::Input::SetScreenSize(540, 960);
    platform::Renderer::Install();
    return true;
  }
  static inline std::unique_ptr<platform::OffscreenGl> gl;
  static inline std::string reason;
};

// Every UI test starts from an empty world on a 1080 x 1920 screen with one event system.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(1080, 1920);
    events = platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
  }
  void TearDown() override {
    platform::Engine::Reset();
    platform::Clipboard::SetHooks(nullptr, nullptr);
    platform::Input::SetScreenSize(1080, 1920);
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(1.0f / 60.0f);
  }
  using T = platform::InputEvent::Type;
  void Down(platform::Vec2 p, int id = 0) { platform::Input::QueuePointer(T::PointerDown, p, id); }
  void Move(platform::Vec2 p, int id = 0) { platform::Input::QueuePointer(T::PointerMove, p, id); }
  void Up(platform::Vec2 p, int id = 0) { platform::Input::QueuePointer(T::PointerUp, p, id); }
  // Down and up in one frame, as a quick tap.
  void Tap(platform::Vec2 p) {
    Down(p);
    Up(p);
    Frame();
  }
  static platform::Vec2 Center(const platform::RectTransform* r) { return r->screenRect().center(); }

  // An image of `size` on `parent`, centred at `pos` (canvas units from the parent's centre).
  static platform::Image* Box(const char* name, platform::Transform* parent, platform::Vec2 size,
                              platform::Vec2 pos = {0, 0}) {
    auto* rt = platform::CreateUiObject(name, parent);
    rt->Place({0.5f, 0.5f}, size, pos);
    return rt->gameObject().AddComponent<platform::Image>();
  }

  platform::EventSystem* events = nullptr;
};

// Records the pointer events it gets, and what it saw in its frame tick.
class PointerProbe : public platform::Component,
                     public platform::PointerDownHandler,
                     public platform::PointerUpHandler,
                     public platform::PointerClickHandler,
                     public platform::BeginDragHandler,
                     public platform::DragHandler,
                     public platform::EndDragHandler {
 public:
  std::vector<std::string> log;
  void OnPointerDown(platform::PointerEvent&) override { log.push_back("down"); }
  void OnPointerUp(platform::PointerEvent&) override { log.push_back("up"); }
  void OnPointerClick(platform::PointerEvent&) override { log.push_back("click"); }
  void OnBeginDrag(platform::PointerEvent&) override { log.push_back("begin"); }
  void OnDrag(platform::PointerEvent&) override { log.push_back("drag"); }
  void OnEndDrag(platform::PointerEvent&) override { log.push_back("end"); }

 protected:
  void OnTick() override { log.push_back("tick"); }
};
