/*
 * Checks which vibrator calls the vibration code makes at different API levels, with a recording
 * vibrator standing in for the device. The fixture hands the recorder to the host and keeps a raw
 * pointer to it; the manager and the static bridge then leave their calls there as text, which the
 * tests compare. The API level, the vibration flag and the bridge's vibrator pointer outlive a
 * single test, so they are put back between tests.
 */
#include <gtest/gtest.h>

#include "platform/core/Core.h"
#include "platform/device/RecordingVibrator.h"
#include "progression/LocalUserData.h"
#include "sound_vibration/VibrateAndroid.h"
#include "sound_vibration/VibrationManager.h"

using namespace platform;
using VibrationManagerGroup::VibrateAndroid;
using VibrationManagerGroup::VibrationManager;

class VibrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Log::ResetErrorCount();  // errors the sound tests before logged on purpose are not ours
    auto v = std::make_unique<RecordingVibrator>();
    // Taken before the move, which leaves v null; the host owns the recorder from then on and vib
    // only observes it.
    vib = v.get();
    Host()->SetVibrator(std::move(v));
    Host()->SetSdkInt(26);
    VibrateAndroid::vibrator = nullptr;  // the bridge is filled again when enabled
  }
  void TearDown() override {
    // The flag is static, so a test that left it off would silence the tests after it.
    LocalUserDataGroup::LocalUserData::_vibrationFlag = true;
    Engine::Reset();
    Host()->SetVibrator(nullptr);
    Host()->SetSdkInt(HostActivity::DESKTOP_SDK_INT);
    // The bridge held the same recorder the host has just given up, so its pointer must not stay
    // behind.
    VibrateAndroid::vibrator = nullptr;
  }
  static HostActivity* Host() { return HostActivity::currentActivity(); }
  VibrationManager* Manager() { return GameObject::Create("VibrationManager")->AddComponent<VibrationManager>(); }
  RecordingVibrator* vib = nullptr;
};

TEST_F(VibrationTest, LongAndShortBuzzesTakeTheCallsOfTheApiLevel) {
  VibrationManager* vm = Manager();
  struct Case {
    int sdk;
    bool isLong;
    const char* call;
  };
  // 26 is the boundary: 26 and 34 expect a one-shot effect with amplitude -1, 25 and 21 the plain
  // call with a duration only.
  for (Case c : {Case{26, true, "oneShot(1500,-1)"}, Case{34, false, "oneShot(100,-1)"},
                 Case{25, true, "vibrate(1500)"}, Case{21, false, "vibrate(100)"}}) {
    Host()->SetSdkInt(c.sdk);  // read afresh at every call
    vib->calls.clear();
    if (c.isLong)
      vm->PlayLong();
    else
      vm->PlayShort();
    EXPECT_EQ(vib->calls, (std::vector<std::string>{c.call})) << "API " << c.sdk;
  }
}

TEST_F(VibrationTest, TheSwitchOffSilencesBothPatterns) {
  VibrationManager* vm = Manager();
  LocalUserDataGroup::LocalUserData::_vibrationFlag = false;
  for (int sdk : {25, 26}) {
    Host()->SetSdkInt(sdk);
    vm->PlayLong();
    vm->PlayShort();
  }
  EXPECT_TRUE(vib->calls.empty());
  // One recorded call after switching back on shows that the flag caused the silence, not a
  // manager that never worked.
  LocalUserDataGroup::LocalUserData::_vibrationFlag = true;
  vm->PlayShort();
  EXPECT_EQ(vib->calls.size(), 1u);
}

TEST_F(VibrationTest, ADeviceThatCannotVibrateGetsNothing) {
  vib->hasVibrator = false;
  VibrationManager* vm = Manager();
  vm->PlayLong();
  vm->PlayShort();
  EXPECT_TRUE(vib->calls.empty());
}

TEST_F(VibrationTest, OneManagerCarryingTheBridge) {
  VibrationManager* vm = Manager();
  EXPECT_NE(vm->gameObject().GetComponent<VibrateAndroid>(), nullptr);
  EXPECT_EQ(VibrateAndroid::vibrator, vib);
  EXPECT_EQ(VibrateAndroid::defaultAmplitude, -1);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<VibrationManager>();
  // The second manager and its bridge are looked for only after a frame has run; the first must
  // remain the instance.
  Engine::Get().Frame(0.01f);
  EXPECT_EQ(other->GetComponent<VibrationManager>(), nullptr);
  EXPECT_EQ(other->GetComponent<VibrateAndroid>(), nullptr);
  EXPECT_EQ(VibrationManager::Instance(), vm);
}

TEST_F(VibrationTest, BridgeDropsAmplitudesAndEffectsBelowApi26) {
  Manager();
  const std::vector<long long> timings{0, 100, 50, 200};
  const std::vector<int> amps{0, 255, 0, 128};
  struct Case {
    int sdk;
    std::vector<std::string> calls;
    bool amplitudeControl;
  };
  for (const Case& c :
       {Case{25, {"vibrate([0,100,50,200],1)", "vibrate([0,100,50,200],-1)", "vibrate(300)", "cancel"}, false},
        Case{26,
             {"waveform([0,100,50,200],[0,255,0,128],1)", "waveform([0,100,50,200],[0,-1,0,-1],-1)", "oneShot(300,77)",
              "cancel"},
             true}}) {
    Host()->SetSdkInt(c.sdk);
    vib->calls.clear();
    VibrateAndroid::CreateWaveform(timings, amps, 1);
    // Here -1 is the repeat index, not an amplitude. At API 26 the four timings alternate off and
    // on, so the amplitudes become 0,-1,0,-1.
    VibrateAndroid::CreateWaveform(timings, -1);
    VibrateAndroid::CreateOneShot(300, 77);
    VibrateAndroid::Cancel();
    EXPECT_EQ(vib->calls, c.calls) << "API " << c.sdk;
    EXPECT_EQ(VibrateAndroid::HasAmplituideControl(), c.amplitudeControl);
    EXPECT_TRUE(VibrateAndroid::HasVibrator());
  }
  // The loop ended at API 26, so effects are available to the calls by name below.
  vib->calls.clear();
  VibrateAndroid::CreateVibrationEffect("createOneShot", {200LL, 128});
  VibrateAndroid::CreateVibrationEffect("createWaveform", {std::vector<long long>{10, 20}, 0});
  VibrateAndroid::CreateVibrationEffect("createOneShot", {200});  // wrong arguments: nothing
  VibrateAndroid::CreateVibrationEffect("createPredefined", {0});
  EXPECT_EQ(vib->calls, (std::vector<std::string>{"oneShot(200,128)", "waveform([10,20],[0,-1],0)"}));
}

TEST_F(VibrationTest, TheDesktopWithoutAGamepadVibratesNothing) {
  Host()->SetVibrator(nullptr);  // the real one: gamepad rumble
  EXPECT_GE(Host()->sdkInt(), 26);
  int warnings = 0;
  int id =
      Log::AddListener([&](const std::string&, const std::string&, LogType t) { warnings += t == LogType::Warning; });
  if (SupportsVibration()) {
    // The listener captures a local by reference, so it must be removed on this early exit too.
    Log::RemoveListener(id);
    GTEST_SKIP() << "a gamepad with rumble is connected";
  }
  VibrationManager* vm = Manager();
  vm->PlayLong();
  vm->PlayShort();
  Log::RemoveListener(id);
  EXPECT_EQ(warnings, 1) << "said once";
  EXPECT_EQ(Log::ErrorCount(), 0);
}
