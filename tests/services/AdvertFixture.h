#pragma once
// A fresh world with the advert manager as the common scene places it (with the video service's
// event dispatcher on its object), an event system for taps, a 1080 x 1920 screen and the house
// adverts answering as each test says. Frames run at 1/60 s.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/VideoAdEvents.h"
#include "platform/ads/VideoAds.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"
#include "services/OrvoAdvManager.h"
#include "services/OrvoAdvertisementVideoEvents.h"

namespace adverttest {

using platform::ads::HouseAdAnswer;
using platform::ads::HouseAdFill;
using platform::ads::HouseAdNetwork;

class AdvertTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    platform::Engine::Reset();
    platform::Input::SetScreenSize(1080, 1920);
    platform::Audio::Start(platform::CreateSilentAudioBackend());
    platform::ads::VideoAdEvents::Clear();
    house()->Reset();
    house()->SetFill(HouseAdFill::All(HouseAdAnswer::Fill));
    platform::Log::ResetErrorCount();
    platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
  }
  void TearDown() override {
    platform::Engine::Reset();
    house()->Reset();
    platform::ads::VideoAdEvents::Clear();
  }

  static HouseAdNetwork* house() { return HouseAdNetwork::Current(); }

  // The manager as the common scene makes it; it starts the services before its first frame.
  OrvoAdvManagerGroup::OrvoAdvManager* MakeManager() {
    platform::GameObject* o = platform::GameObject::Create("OrvoAdvManager");
    auto* m = o->AddComponent<OrvoAdvManagerGroup::OrvoAdvManager>();
    o->AddComponent<ORVO::Advertisement::OrvoAdvertisementVideoEvents>();
    Frame();
    return m;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) platform::Engine::Get().Frame(DT);
  }
  void Seconds(float s) { Frame(static_cast<int>(s / DT + 0.5f)); }
  // Frames until `done`, or -1 after `limit`.
  int FramesUntil(const std::function<bool()>& done, int limit = 60 * 30) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Frame();
    }
    return done() ? limit : -1;
  }
  // A press and release at the centre of the object's screen rectangle, one frame each.
  void Tap(platform::GameObject* o) {
    ASSERT_NE(o, nullptr);
    platform::Vec2 at = o->GetComponent<platform::RectTransform>()->screenRect().center();
    platform::Input::QueuePointer(platform::InputEvent::Type::PointerDown, at);
    Frame();
    platform::Input::QueuePointer(platform::InputEvent::Type::PointerUp, at);
    Frame();
  }
};

}  // namespace adverttest
