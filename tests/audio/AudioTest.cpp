/*
 * Drives the audio system through sources, mixer groups and the listener, and checks what reaches
 * a recording backend instead of a sound device. Time moves only when a test calls Frame, so clip
 * ends and positions can be worked out exactly. Tests read the backend in two ways: as events with
 * kind, gain and pan, or as the mixed samples. Some calls are checked with no frame in between,
 * because their effect must be immediate; level and position changes are given a frame first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "audio/TestWav.h"
#include "platform/assets/AssetPaths.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/core/Core.h"

using namespace platform;
using Kind = RecordingAudioBackend::Kind;

class AudioTest : public ::testing::Test {
 protected:
  // Engine state, the error count and the listener volume are shared by the whole process, so they
  // are set back before each test starts its own backend.
  void SetUp() override {
    Engine::Reset();
    Log::ResetErrorCount();
    AudioListener::SetVolume(1);
    auto backend = std::make_unique<RecordingAudioBackend>(true);
    // Taken before the move, which leaves the unique_ptr empty; the tests watch the backend
    // through this pointer.
    rec = backend.get();
    Audio::Start(std::move(backend));
  }
  void TearDown() override {
    Engine::Reset();
    Audio::Shutdown();
  }
  void Frame(float dt, int n = 1) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  AudioSource* Channel(const char* name = "channel") { return GameObject::Create(name)->AddComponent<AudioSource>(); }
  // Returns copies of the recorded events of one kind, in the order they were recorded.
  std::vector<RecordingAudioBackend::Event> Events(Kind kind) const {
    std::vector<RecordingAudioBackend::Event> out;
    for (auto& e : rec->events())
      if (e.kind == kind) out.push_back(e);
    return out;
  }
  RecordingAudioBackend* rec = nullptr;
  // Clip a lasts 0.25 s, or 11025 frames, and clip b 0.5 s; both hold a constant half of full
  // scale. The expected times and levels below rest on these numbers.
  std::shared_ptr<SoundClip> clipA = SoundClip::FromSamples("a", testwav::Constant(0.25));
  std::shared_ptr<SoundClip> clipB = SoundClip::FromSamples("b", testwav::Constant(0.5));
};

TEST_F(AudioTest, PlayRestartsTheMainClipWhileOneShotsOverlap) {
  AudioSource* as = Channel();
  as->SetClip(clipA);
  as->Play();
  as->PlayOneShot(clipB);
  as->PlayOneShot(clipB);
  EXPECT_EQ(as->voiceCount(), 3);
  Frame(0.1f);
  // At 0.1 s all three sounds are still running. The old main voice stops and a new one starts, so
  // there is one Stop event and the count remains 3.
  as->Play();  // cuts only the first main sound
  EXPECT_EQ(Events(Kind::Stop).size(), 1u);
  EXPECT_EQ(as->voiceCount(), 3);
  EXPECT_EQ(rec->AudibleCount(), 3);
  EXPECT_FLOAT_EQ(as->time(), 0.0f);
  as->Stop();
  EXPECT_EQ(as->voiceCount(), 0);
  EXPECT_FALSE(as->isPlaying());
}

TEST_F(AudioTest, SoundsEndAfterTheirLengthOnRealTimeEvenWhenGameTimeStands) {
  Time::SetTimeScale(0);
  AudioSource* as = Channel();
  as->SetClip(clipA);
  as->Play();
  AudioSource* looped = Channel("loop");
  looped->SetClip(clipA);
  looped->SetLoop(true);
  looped->Play();
  Frame(0.125f);
  EXPECT_TRUE(as->isPlaying());
  EXPECT_NEAR(as->time(), 0.125f, 1e-6);
  // Two frames of 0.125 s add up to exactly the clip's 0.25 s, with no rounding in binary, so the
  // sound has to end on this frame.
  Frame(0.125f);
  EXPECT_FALSE(as->isPlaying());
  EXPECT_EQ(as->voiceCount(), 0);
  // The loop has now run 1.75 s, seven clip lengths, and its time must have wrapped to stay below
  // one length.
  Frame(0.5f, 3);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_LT(looped->time(), clipA->length());
}

TEST_F(AudioTest, PauseHoldsEveryVoiceOfTheChannelAndPlayResumesIt) {
  AudioSource* as = Channel();
  as->SetClip(clipA);
  as->Play();
  Frame(0.1f);
  as->Pause();
  as->PlayOneShot(clipB);  // waits with the channel
  EXPECT_FALSE(as->isPlaying());
  EXPECT_EQ(rec->AudibleCount(), 0);
  // Much longer than the 0.15 s that clip a has left, so a voice still advancing would have ended
  // here.
  Frame(1.0f);
  EXPECT_NEAR(as->time(), 0.1f, 1e-6) << "a paused clip does not advance";
  as->UnPause();
  EXPECT_TRUE(as->isPlaying());
  EXPECT_EQ(rec->AudibleCount(), 2);
  as->Pause();
  // Play on a paused channel also lets the waiting one-shot sound again, which is why two voices
  // are audible and not one.
  as->Play();
  EXPECT_TRUE(as->isPlaying());
  EXPECT_EQ(rec->AudibleCount(), 2);
}

TEST_F(AudioTest, MixerGroupsChainTheirDecibelsIntoTheGain) {
  auto mixer = AudioMixer::Create("m");
  auto master = mixer->AddGroup("Master");
  auto se = mixer->AddGroup("SE");
  // SE was added without naming a parent, and hangs under Master, the group added before it.
  EXPECT_EQ(se->parent(), master.get());
  mixer->ExposeParameter("MasterVol", master);
  mixer->ExposeParameter("SEVol", se);
  EXPECT_FALSE(mixer->SetFloat("Nope", 0));
  float db = 1;
  EXPECT_FALSE(mixer->GetFloat("Nope", db));

  AudioSource* as = Channel();
  as->SetOutputAudioMixerGroup(se);
  as->SetVolume(0.5f);
  // -6.0206 dB is a factor of 0.5. With the source volume 0.5 and the one-shot's own 0.5 the gain
  // becomes 0.125.
  ASSERT_TRUE(mixer->SetFloat("SEVol", -6.0206f));
  as->PlayOneShot(clipA, 0.5f);
  EXPECT_NEAR(rec->events().back().gain, 0.125f, 1e-4);

  struct Case {
    float masterDb, listener, gain;
  };
  // Each case scales that 0.125. +20 dB is a factor of 10 and would give 1.25, but the gain stops
  // at 1; -80 dB leaves about 0.00001, zero within the tolerance; a listener at 0.5 halves it to
  // 0.0625.
  for (Case c : {Case{0, 1, 0.125f}, Case{-80, 1, 0}, Case{-200, 1, 0}, Case{20, 1, 1.0f}, Case{0, 0.5f, 0.0625f}}) {
    mixer->SetFloat("MasterVol", c.masterDb);
    AudioListener::SetVolume(c.listener);
    // New levels reach the backend with a frame. The five short frames take 0.05 s, so the clip is
    // still sounding in the last case.
    Frame(0.01f);
    EXPECT_NEAR(rec->events().back().gain, c.gain, 1e-4) << c.masterDb << " dB, listener " << c.listener;
  }
  mixer->GetFloat("MasterVol", db);
  EXPECT_FLOAT_EQ(db, 0);
  mixer->SetFloat("MasterVol", -200);
  mixer->GetFloat("MasterVol", db);
  EXPECT_FLOAT_EQ(db, AudioMixer::SILENCE_DB) << "clamped";
}

TEST_F(AudioTest, PositionalChannelIsPannedAndAttenuatedFromTheListener) {
  GameObject* cam = GameObject::Create("camera");
  cam->AddComponent<AudioListener>();
  cam->transform().SetPosition({0, 0, -10});  // looking along +z: +x is on its right
  AudioSource* as = Channel("ball");
  as->SetSpatial(true);
  // Full gain up to distance 2, then 2 divided by the distance, which counts as 20 at most.
  as->SetDistanceRange(2, 20);
  as->SetClip(clipB);
  as->SetLoop(true);
  as->Play();
  struct Case {
    Vec3 pos;
    float gain, pan;
  };
  // The listener is at z -10. In the last case the offset is (3, 0, 4), so the distance is 5, the
  // gain 2/5 = 0.4 and the pan 3/5 = 0.6. At z 30 the distance of 40 is held at 20, giving 0.1.
  for (Case c : {Case{{0, 0, -9}, 1, 0}, Case{{10, 0, -10}, 0.2f, 1}, Case{{-4, 0, -10}, 0.5f, -1},
                 Case{{0, 0, 30}, 0.1f, 0}, Case{{3, 0, -6}, 0.4f, 0.6f}}) {
    as->transform().SetPosition(c.pos);
    Frame(0.01f);
    const auto& e = rec->events().back();
    EXPECT_EQ(e.kind, Kind::Mix);
    EXPECT_NEAR(e.gain, c.gain, 1e-4) << c.pos.x << "," << c.pos.z;
    EXPECT_NEAR(e.pan, c.pan, 1e-4) << c.pos.x << "," << c.pos.z;
  }
  // Turning the listener half round swaps the sides.
  cam->transform().SetEulerAngles({0, 180, 0});
  Frame(0.01f);
  EXPECT_NEAR(rec->events().back().pan, -0.6f, 1e-4);
}

TEST_F(AudioTest, InactiveOrDisabledChannelsAreSilent) {
  GameObject* off = GameObject::Create("off", nullptr, false);
  AudioSource* dormant = off->AddComponent<AudioSource>();
  // The object was created inactive, so the call must not reach the backend at all.
  dormant->PlayOneShot(clipA);
  EXPECT_TRUE(rec->events().empty());
  AudioSource* as = Channel();
  as->SetClip(clipB);
  as->Play();
  as->SetEnabled(false);
  EXPECT_EQ(rec->AudibleCount(), 0);
  // Destroying a channel that was disabled in mid-sound, then running a frame, must log no error.
  Destroy(&as->gameObject());
  Frame(0.01f);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST_F(AudioTest, ClipsDecodeWavAndOggToStereo44100) {
  std::string dir = testwav::TempDir("clips");
  ASSERT_TRUE(testwav::WriteTone(dir + "/Sound/mono22k.wav", 0.5, 440, 0.5, 22050, 1));
  std::filesystem::create_directories(dir + "/Sound");
  std::filesystem::copy_file(std::string(BALLSPIRE_TEST_DIR) + "/audio/data/tone_22k_mono.ogg",
                             dir + "/Sound/tone.ogg");
  {
    std::FILE* f = std::fopen((dir + "/Sound/broken.wav").c_str(), "wb");
    std::fputs("RIFF, but not really", f);
    std::fclose(f);
  }
  SetAssetRoot(dir);

  auto wav = SoundClip::Load("Sound/mono22k");
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->name(), "Sound/mono22k");
  EXPECT_NEAR(wav->length(), 0.5f, 0.002f);
  int16_t peak = 0;
  // The mono 22050 Hz tone was written at half scale, so after conversion its peak must still be
  // near 0.5.
  for (int16_t s : wav->pcm()) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
  EXPECT_NEAR(peak / 32767.0, 0.5, 0.02) << "conversion keeps the level";

  auto ogg = SoundClip::Load("Sound/tone");
  ASSERT_TRUE(ogg);
  EXPECT_NEAR(ogg->length(), 0.25f, 0.01f);

  // Zero seconds writes a WAV header with no samples after it.
  ASSERT_TRUE(testwav::WriteTone(dir + "/Sound/empty.wav", 0.0));
  auto empty = SoundClip::Load("Sound/empty");  // a silent clip, harmless to play
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->samples(), 0);
  AudioSource* as = Channel();
  as->PlayOneShot(empty);
  Frame(0.01f);
  EXPECT_EQ(as->voiceCount(), 0);

  EXPECT_FALSE(SoundClip::Load("Sound/broken"));
  EXPECT_FALSE(SoundClip::Load("Sound/missing"));
  EXPECT_FALSE(SoundClip::Load("../outside"));
  EXPECT_EQ(Log::ErrorCount(), 0) << "a bad clip is a warning here; the caller decides";
  std::filesystem::remove_all(dir);
}

TEST_F(AudioTest, RecordingMixRendersLevelsAndPanLikeTheOutput) {
  AudioSource* as = Channel();
  as->SetPanStereo(1);
  as->PlayOneShot(clipA, 0.5f);  // 0.5 full scale at half volume
  Frame(0.125f, 4);
  const auto& out = rec->output();
  // Four frames of 0.125 s make 22050 stereo pairs, 44100 floats with left and right alternating.
  ASSERT_EQ(out.size(), static_cast<size_t>(0.5 * 44100) * 2);
  float left = 0, right = 0;
  for (size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::fabs(out[i]));
    right = std::max(right, std::fabs(out[i + 1]));
  }
  // Half scale at half volume is 0.25: panning fully right neither raises nor lowers that side.
  EXPECT_NEAR(right, 0.25f, 1e-3);
  EXPECT_FLOAT_EQ(left, 0.0f);
  // The clip fills pairs 0 to 11024, so this is the right-hand sample of the first pair after it.
  EXPECT_FLOAT_EQ(out[2 * 11025 + 1], 0.0f) << "silent after the 0.25 s clip";
}

TEST_F(AudioTest, OverlappingSoundsAreLimitedUnderFullScaleNotClipped) {
  AudioSource* as = Channel();
  // The plain sum would be 4 x 0.5 = 2.0, twice full scale. The peak must stay under the limiter's
  // ceiling yet above 0.9, so turning everything far down would fail too.
  for (int i = 0; i < 4; ++i) as->PlayOneShot(clipA);  // four times half scale
  Frame(0.125f, 4);
  const auto& out = rec->output();
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, Limiter::CEILING + 1e-6f);
  EXPECT_GT(peak, 0.9f);
  EXPECT_NEAR(std::fabs(out.back()), 0.0f, 1e-6) << "silence after the clips";
}

TEST_F(AudioTest, TheBackgroundHoldsEverySoundAndTheReturnKeepsTheGamesOwnPauses) {
  AudioSource* music = Channel("music");
  music->SetClip(clipB);
  music->Play();
  AudioSource* held = Channel("held");
  held->SetClip(clipB);
  held->Play();
  held->Pause();
  Engine::Get().SetAppPaused(true);
  EXPECT_EQ(rec->AudibleCount(), 0) << "at once, without waiting for a frame";
  Frame(0.1f, 3);
  EXPECT_FLOAT_EQ(music->time(), 0) << "nothing advances in the background";
  // The game may change its own pause state in the background, but nothing may sound until the
  // return. Paused again before that, this channel stays silent and only the music comes back.
  held->UnPause();
  EXPECT_EQ(rec->AudibleCount(), 0);
  held->Pause();
  Engine::Get().SetAppPaused(false);
  EXPECT_EQ(rec->AudibleCount(), 1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(held->isPlaying());
}
