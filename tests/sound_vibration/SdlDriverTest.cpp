// The real output backend on SDL's dummy driver (CI has no sound card), and with no driver at all.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sound_vibration/SoundFixture.h"
#include "support/LibraryLoaded.h"

using namespace platform;
using SoundManagerGroup::SoundManager;

namespace {

const char* const CMN_KEYS[] = {"TAP", "CLEAR_JINGLE", "OPEN_DIALOG", "SCRATCH_START", "SCRATCH_TAP", "REWARD_EFFECT"};
const char* const ALN_KEYS[] = {"JUMP0",     "JUMP1",         "JUMP2",         "TOUCH_BLOCK",
                                "BALL_DEAD", "GET_JUMP_ITEM", "GET_COIN_ITEM", "GET_SCRATCH_ITEM"};

bool MixerMapped() { return testsupport::LibraryLoaded("/libSDL2_mixer"); }

class SdlDriverTest : public SoundTest {
 protected:
  void TearDown() override {
    SoundTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
  }

  // Plays every registered effect in race order on a fresh manager and notes what the game can
  // see of the channels after each play.
  std::vector<int> PlayEverything() {
    Engine::Reset();
    SoundManager* m = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject::Create("camera")->AddComponent<AudioListener>();
    AudioSource* ball = GameObject::Create("ball")->AddComponent<AudioSource>();
    ball->SetSpatial(true);
    ball->transform().SetPosition({2, 0, 5});
    std::vector<int> seen;
    for (const char* key : CMN_KEYS) {
      m->PlayCmnSE(key);
      seen.push_back(m->asCmnSE(0)->voiceCount());
      Frame(0.06f);
    }
    for (const char* key : ALN_KEYS) {
      m->PlayAlnSE(ball, key, 1, std::strncmp(key, "JUMP", 4) == 0);
      seen.push_back(ball->voiceCount());
      Frame(0.06f);
    }
    Frame(0.1f, 5);
    seen.push_back(m->asCmnSE(0)->voiceCount() + ball->voiceCount());
    return seen;
  }

  std::vector<int> Reference() {
    Audio::Start(std::make_unique<RecordingAudioBackend>());
    return PlayEverything();
  }
};

}  // namespace

TEST_F(SdlDriverTest, DummyDriverPlaysEveryRegisteredEffect) {
  const std::vector<int> expected = Reference();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::Start();
  ASSERT_STREQ(Audio::backend()->name(), "sdl-mixer:dummy");
  EXPECT_EQ(PlayEverything(), expected);
  EXPECT_EQ(expected.back(), 0) << "all ended after their 0.3 s";
  EXPECT_TRUE(errors.empty());
}

TEST_F(SdlDriverTest, WithoutAnAudioDeviceTheGameWarnsOnceAndPlaysOnSilently) {
  const std::vector<int> expected = Reference();
  int warnings = 0;
  int id = Log::AddListener([&](const std::string& m, const std::string&, LogType t) {
    warnings += t == LogType::Warning && m.rfind("audio:", 0) == 0;
  });
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::Start();
  EXPECT_EQ(PlayEverything(), expected) << "the channels look the same as with sound";
  Log::RemoveListener(id);
  EXPECT_STREQ(Audio::backend()->name(), "sdl-mixer:none");
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(errors.empty());
}

// SDL2_mixer is not linked: it loads as the device opens, for the first sound, or once the
// start-up frames are out if no sound comes sooner. (Each case needs a process that has not
// loaded it yet, as ctest gives every test.)
TEST_F(SdlDriverTest, TheMixerLoadsForTheFirstSound) {
  if (MixerMapped()) GTEST_SKIP() << "an earlier test in this process loaded SDL2_mixer";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::Start();
  Frame(1.0f / 60, 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // time for an opener to have started
  EXPECT_FALSE(MixerMapped()) << "opened during the start-up frames";
  sm->PlayCmnSE("TAP");
  EXPECT_TRUE(MixerMapped());
  EXPECT_EQ(sm->asCmnSE(0)->voiceCount(), 1);
  EXPECT_STREQ(Audio::backend()->name(), "sdl-mixer:dummy");
}

TEST_F(SdlDriverTest, TheMixerLoadsAfterTheStartUpFramesWithoutASound) {
  if (MixerMapped()) GTEST_SKIP() << "an earlier test in this process loaded SDL2_mixer";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::Start();
  Frame(1.0f / 60, 30);
  for (int i = 0; i < 400 && !MixerMapped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(MixerMapped());
}
