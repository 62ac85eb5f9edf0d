/*
 * Pins the sound manager's behaviour from outside: which file a key starts, what a bad call logs,
 * how common effects are limited and looped, how volumes reach the mixer, and how two music
 * channels hand over to each other. The tests advance time through Frame, so expected counts and
 * fade levels follow from the frame lengths by arithmetic. The recorder shows what was started and
 * how loud, the channels show voices, clips and volumes, and the collected errors stay empty
 * unless a test provokes them. The last tests reach the manager through a UI button and a follower
 * component.
 */
#include <cmath>

#include "platform/storage/Prefs.h"
#include "platform/ui/Ui.h"
#include "progression/LocalUserData.h"
#include "sound_vibration/ButtonPushSE.h"
#include "sound_vibration/SoundFixture.h"
#include "sound_vibration/SoundMngPosSetter.h"

using namespace platform;
using SoundManagerGroup::SoundManager;

TEST_F(SoundTest, RegistersEveryEffectOnCreationAndADuplicateRemovesItself) {
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(SoundManager::Instance(), sm);
  std::vector<AudioSource*> channels;
  sm->gameObject().GetComponentsInChildren(channels);
  // Two music channels and two for common effects, the second of which is the pausable one.
  EXPECT_EQ(channels.size(), 4u);
  for (AudioSource* as : channels) EXPECT_FALSE(as->isPlaying()) << "nothing plays on creation";
  EXPECT_EQ(sm->asBGM(0)->outputAudioMixerGroup()->name(), "BGM");
  EXPECT_EQ(sm->asCmnSE(1)->outputAudioMixerGroup()->name(), "SE");

  GameObject* other = GameObject::Create("Another");
  other->AddComponent<SoundManager>();
  // The duplicate is looked for only after a frame, so its removal need not be immediate. Its
  // audio sources must go with it, while the first manager stays the instance.
  Frame(0.01f);
  EXPECT_EQ(other->GetComponent<SoundManager>(), nullptr);
  EXPECT_EQ(other->GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(SoundManager::Instance(), sm);
  EXPECT_TRUE(errors.empty());
}

// The game's sound keys and the files they play, pinned once: the common effects on the shared
// channels, the balls' effects on the caller's channel.
TEST_F(SoundTest, EveryKeyPlaysItsOwnFile) {
  struct Row {
    const char* key;
    const char* file;
    bool common;
  };
  const Row rows[] = {
      {"TAP", "s_01", true},
      {"JUMP0", "s_02", false},
      {"JUMP1", "s_03", false},
      {"JUMP2", "s_04", false},
      {"TOUCH_BLOCK", "s_05", false},
      {"BALL_DEAD", "s_06", false},
      {"GET_JUMP_ITEM", "s_07", false},
      {"GET_COIN_ITEM", "s_08", false},
      {"GET_SCRATCH_ITEM", "s_09", false},
      {"CLEAR_JINGLE", "s_10", true},
      {"OPEN_DIALOG", "s_11", true},
      {"SCRATCH_START", "s_12", true},
      {"SCRATCH_TAP", "s_13", true},
      {"REWARD_EFFECT", "s_14", true},
  };
  AudioSource* ball = GameObject::Create("ball")->AddComponent<AudioSource>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    rec->ClearEvents();
    // Read after the events are cleared, which also sets the start counts back to zero.
    const int before = Plays(r.file);
    if (r.common)
      sm->PlayCmnSE(r.key);
    else
      sm->PlayAlnSE(ball, r.key);
    EXPECT_EQ(Plays(r.file), before + 1);
    Frame(0.01f);
    // A key wired to two files, or to a wrong one as well as its own, would pass the count above
    // but fail here.
    ASSERT_EQ(rec->events().size(), 1u) << "one clip, and only its own";
    EXPECT_EQ(rec->events()[0].clip, std::string("Sound/SE/Game07/") + r.file);
  }
  EXPECT_TRUE(errors.empty()) << "every key is registered, on its own kind of channel";
}

TEST_F(SoundTest, UnknownKeysDuplicatesAndMissingClipsLogTheirTexts) {
  AudioSource* ball = GameObject::Create("ball")->AddComponent<AudioSource>();
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // In the Load texts 0 marks a key already registered and 1 a clip that cannot be found; the key
  // follows on its own line, and for music the file after it.
  const Case cases[] = {
      {[&] { sm->LoadCmnSE("TAP", "Game07/s_01", 1, 0.05f); }, "LoadCmnSE 0\nTAP"},
      {[&] { sm->LoadCmnSE("NEW", "Game07/none", 1, 0.05f); }, "LoadCmnSE 1\nNEW"},
      {[&] { sm->LoadAlnSE("JUMP0", "Game07/s_02", 1); }, "LoadAlnSE 0\nJUMP0"},
      {[&] { sm->LoadAlnSE("NEW", "Game07/none", 1); }, "LoadAlnSE 1\nNEW"},
      {[&] {
         // The first call registers the key and must log nothing; the second is refused, so the
         // single error names key a with the rejected file b.
         sm->LoadBGM("a", "a", 1);
         sm->LoadBGM("a", "b", 1);
       },
       "LoadBGM 0\na\nb"},
      {[&] { sm->LoadBGM("x", "none", 1); }, "LoadBGM 1\nx\nnone"},
      {[&] { sm->PlayCmnSE("TAPP"); }, "PlayCmnSE\nTAPP"},
      {[&] { sm->PlayAlnSE(ball, "JUMP9", 1, true); }, "PlaySE\nJUMP9"},
      {[&] { sm->PlayAlnSE(ball, "TAP"); }, "PlaySE\nTAP"},  // a common effect is not a ball's
      {[&] { sm->PlayBGM("nope", 0, true); }, "PlayBGM\nnope"},
      {[&] { EXPECT_FALSE(sm->IsPlayBGM("nope")); }, "IsPlayBGM\nnope"},
      {[&] { sm->ReleaseBGM("nope"); }, "ReleaseBGM\nnope"},
  };
  for (const Case& c : cases) {
    errors.clear();
    c.call();
    // Exactly one error a call: a second message, or one from a step meant to succeed, fails the
    // case as well.
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], c.text);
  }
  EXPECT_TRUE(rec->events().empty()) << "a failed call plays nothing";
  sm->PlayCmnSE("NEW");  // the failed registration left no entry
  EXPECT_EQ(errors.back(), "PlayCmnSE\nNEW");
}

TEST_F(SoundTest, CommonEffectsAreRateLimitedOnRealTime) {
  struct Case {
    float gap, timeScale;
    int plays;
  };
  // 0.045 and 0.055 s pin the limit at 0.05 s.
  for (Case c : {Case{0.03f, 1, 1}, Case{0.045f, 1, 1}, Case{0.055f, 1, 2}, Case{0.06f, 1, 2}, Case{0.06f, 0, 2},
                 Case{0.03f, 0, 1}}) {
    // Rows with scale 0 show that the limit ignores game time: 0.06 s apart still gives two plays
    // while the game stands still.
    Time::SetTimeScale(c.timeScale);
    Frame(0.1f);  // past any earlier limit
    rec->ClearEvents();
    sm->PlayCmnSE("TAP", 1, false);
    sm->PlayCmnSE("TAP", 1, false);  // same frame: always swallowed
    // The gap is spread over three frames, so the limit has to add up across frames. With 0.055 s
    // the first and third calls play, giving 2; with 0.045 s only the first does.
    Frame(c.gap / 3, 3);
    sm->PlayCmnSE("TAP", 1, false);
    EXPECT_EQ(Plays("s_01"), c.plays) << c.gap << " s apart, time scale " << c.timeScale;
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SoundTest, OneShotsOverlapOnTheSharedChannelsAndPausedEffectsWaitForTheMusic) {
  sm->PlayCmnSE("TAP");
  sm->PlayCmnSE("OPEN_DIALOG");
  // Two different keys in the same frame both play, so the rate limit is kept for each key
  // separately.
  EXPECT_EQ(sm->asCmnSE(0)->voiceCount(), 2);
  sm->Pause(true);
  sm->PlayCmnSE("SCRATCH_TAP", 1, true);  // on the pausable channel
  // 0.06 s is past the 0.05 s limit for a second TAP, yet well inside the 0.3 s clips, so the
  // first two voices still count and channel 0 reaches 3.
  Frame(0.06f);
  sm->PlayCmnSE("TAP");  // button sounds go on while paused
  EXPECT_EQ(sm->asCmnSE(0)->voiceCount(), 3);
  EXPECT_EQ(sm->asCmnSE(1)->voiceCount(), 1);
  EXPECT_EQ(rec->AudibleCount(), 3) << "the paused channel's effect is held";
  sm->Pause(false);
  EXPECT_EQ(rec->AudibleCount(), 4);
}

TEST_F(SoundTest, CountedLoopPlaysAtTheNextUpdateThenEveryCycle) {
  const float dt = 1.0f / 64;  // exact in binary, so 0.5 s is 32 frames
  sm->PlayCmnSECountLoop("REWARD_EFFECT", 3, 0.5f, 1, false);
  EXPECT_EQ(Plays("s_14"), 0);
  std::vector<int> frames;
  // 160 frames are 2.5 s, long enough for a fourth and fifth play at frames 97 and 129 if the
  // count of 3 were not kept.
  for (int f = 1; f <= 160; ++f) {
    int before = Plays("s_14");
    Frame(dt);
    if (Plays("s_14") > before) frames.push_back(f);
  }
  EXPECT_EQ(frames, (std::vector<int>{1, 33, 65}));

  // The pausable loop stands still with game time; the plain one keeps real time.
  Time::SetTimeScale(0);
  rec->ClearEvents();
  sm->PlayCmnSECountLoop("REWARD_EFFECT", 3, 0.5f, 1, true);
  Frame(dt, 100);
  // Only the play at the next update is heard: 100 frames are about 1.56 s of real time, but no
  // game time passes to complete a cycle.
  EXPECT_EQ(Plays("s_14"), 1);
  sm->PlayCmnSECountLoop("REWARD_EFFECT", 3, 0.5f, 1, false);  // replaces the running loop
  Frame(dt, 100);
  // The one play from before plus three new ones, at frames 1, 33 and 65 of these 100.
  EXPECT_EQ(Plays("s_14"), 4);

  // A loop faster than the rate limit loses plays but still ends after its count.
  Time::SetTimeScale(1);
  rec->ClearEvents();
  sm->PlayCmnSECountLoop("SCRATCH_TAP", 4, 0.03f, 1, false);
  Frame(0.03f, 20);
  // The four turns fall at 0, 0.03, 0.06 and 0.09 s. The second and fourth come 0.03 s after a
  // heard play and are swallowed; the third, 0.06 s after the first, is heard. A swallowed play
  // therefore does not restart the limit.
  EXPECT_EQ(Plays("s_13"), 2);
  sm->PlayCmnSECountLoop("SCRATCH_TAP", 5, 0.1f, 1, false);
  Frame(0.1f);
  sm->StopCmnSECountLoop();
  Frame(0.1f, 10);
  // One play in the single frame before the stop, on top of the 2 above, and none in the second
  // that follows.
  EXPECT_EQ(Plays("s_13"), 3);
}

TEST_F(SoundTest, MasterMusicAndEffectVolumesAreDecibels) {
  EXPECT_FLOAT_EQ(SoundManager::GetDecibel(0), -80);
  EXPECT_FLOAT_EQ(SoundManager::GetDecibel(-1), -80);
  // The scale is 20 * log10(volume), so halving costs about 6.02 dB; zero and below, which have no
  // logarithm, give the floor of -80.
  EXPECT_NEAR(SoundManager::GetDecibel(0.5f), -6.0206f, 1e-4);
  float db = 0;
  auto set = [this](const std::string& param, float vol) {
    if (param == "MasterVol")
      sm->SetMasterVol(vol);
    else if (param == "BGMVol")
      sm->SetBGMVol(vol);
    else
      sm->SetSEVol(vol);
  };
  // The order of the rows matters: the last master row leaves it at 1 and the last row leaves
  // effects at 0.1, which the gain check after the loop relies on.
  struct Case {
    const char* param;
    float vol, db;
  };
  for (Case c : {Case{"MasterVol", 0, -80}, Case{"MasterVol", 0.5f, -6.0206f}, Case{"MasterVol", 1, 0},
                 Case{"BGMVol", 0.25f, -12.0412f}, Case{"SEVol", 0.1f, -20}}) {
    set(c.param, c.vol);
    ASSERT_TRUE(sm->audioMixer()->GetFloat(c.param, db));
    EXPECT_NEAR(db, c.db, 1e-3) << c.param << " " << c.vol;
  }
  // SE at 0.1 and master on: an effect is heard at a tenth; the sound switch off mutes it.
  sm->PlayCmnSE("TAP");
  EXPECT_NEAR(rec->events().back().gain, 0.1f, 1e-4);
  sm->SetMasterVol(0);
  // The effect is only 0.01 s into its 0.3 s, so this checks that the mute reaches a voice already
  // sounding and not just later ones.
  Frame(0.01f);
  EXPECT_FLOAT_EQ(rec->events().back().gain, 0);
}

// The saved sound switch mutes everything as the save is loaded, and at once when toggled.
TEST_F(SoundTest, TheSavedSoundSwitchSetsTheMasterVolume) {
  using LocalUserDataGroup::LocalUserData;
  float db = 0;
  // Off, on and off again, so that both directions of the change are seen.
  for (int saved : {0, 1, 0}) {
    Prefs::SetInt(LocalUserData::PPK_SOUND_FLAG, saved);  // the store is not opened: memory only
    LocalUserData::LoadAll();
    ASSERT_TRUE(sm->audioMixer()->GetFloat("MasterVol", db));
    EXPECT_FLOAT_EQ(db, saved ? 0.0f : -80.0f) << "loaded " << saved;
  }
  // The last load left the mixer at -80 dB and nothing is loaded here, so the 0 dB below can come
  // only from SetDeviceSound.
  LocalUserData::_soundFlag = true;
  LocalUserData::SetDeviceSound();
  ASSERT_TRUE(sm->audioMixer()->GetFloat("MasterVol", db));
  EXPECT_FLOAT_EQ(db, 0.0f);
  // The user data is static and would outlive this test, so it is loaded again from an emptied
  // store.
  Prefs::DeleteAll();
  LocalUserData::LoadAll();
  EXPECT_TRUE(errors.empty());
}

TEST_F(SoundTest, CallerChannelRestartsWithOverChannelAndOverlapsWithout) {
  AudioSource* ball = GameObject::Create("ball")->AddComponent<AudioSource>();
  ball->SetSpatial(true);
  sm->PlayAlnSE(ball, "JUMP0", 1, true);
  Frame(0.1f);
  sm->PlayAlnSE(ball, "JUMP1", 1, true);  // the next landing cuts the last one
  EXPECT_EQ(ball->voiceCount(), 1);
  EXPECT_EQ(ball->clip()->name(), "Sound/SE/Game07/s_03");
  // Zero and not 0.1 s: the new clip does not carry on from the old one's position.
  EXPECT_FLOAT_EQ(ball->time(), 0);
  sm->PlayAlnSE(ball, "TOUCH_BLOCK");
  sm->PlayAlnSE(ball, "TOUCH_BLOCK");  // no rate limit on callers' channels
  // The JUMP1 voice plus two overlapping TOUCH_BLOCK ones.
  EXPECT_EQ(ball->voiceCount(), 3);
  EXPECT_EQ(rec->AudibleCount(), 3);
  sm->PlayAlnSE(nullptr, "JUMP0");  // a ball without a channel stays silent
  EXPECT_TRUE(errors.empty());
}

// Adds two tracks with different volumes, 1 and 0.8, so a fade that ignored a track's own volume
// would show in the numbers.
class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    sm->LoadBGM("a", "a", 1);
    sm->LoadBGM("b", "b", 0.8f);
  }
  float Vol(int ch) const { return sm->asBGM(ch)->volume(); }
  bool On(int ch, const char* key) const {
    // The clip is tested for null because a channel drops it when its fade-out ends.
    AudioSource* as = sm->asBGM(ch);
    return as->isPlaying() && as->clip() && as->clip()->name() == std::string("Sound/BGM/") + key;
  }
};

TEST_F(MusicTest, ANewTrackStartsAtOnceWhileTheOldOneTakesASecondToGo) {
  sm->PlayBGM("b", 0, true);
  EXPECT_TRUE(On(0, "b"));
  EXPECT_FLOAT_EQ(Vol(0), 0.8f);
  sm->PlayBGM("a", 0, true);
  EXPECT_TRUE(On(1, "a"));
  EXPECT_FLOAT_EQ(Vol(1), 1);
  // The fade value is volume change per second: b goes from 0.8 to 0 in one second, so it stands
  // at 0.4 after half of it.
  EXPECT_FLOAT_EQ(sm->bgmFadePrm(0), -0.8f);
  EXPECT_TRUE(sm->IsPlayBGM("a"));
  EXPECT_FALSE(sm->IsPlayBGM("b")) << "a fading track does not count";
  Frame(0.5f);
  EXPECT_NEAR(Vol(0), 0.4f, 1e-5);
  Frame(0.5f);
  EXPECT_FALSE(sm->asBGM(0)->isPlaying());
  EXPECT_EQ(sm->asBGM(0)->clip(), nullptr);
  EXPECT_FLOAT_EQ(sm->bgmFadePrm(0), 0);
  EXPECT_TRUE(On(1, "a"));
}

TEST_F(MusicTest, CrossFadeOverTwoSeconds) {
  sm->PlayBGM("b", 0, true);
  sm->PlayBGM("a", 2, true);
  EXPECT_FLOAT_EQ(Vol(1), 0);
  Frame(0.25f, 4);
  // After one of the two seconds a has risen at 0.5 a second to 0.5, and b has fallen at 0.4 a
  // second from 0.8 to 0.4.
  EXPECT_NEAR(Vol(1), 0.5f, 1e-5);
  EXPECT_NEAR(Vol(0), 0.4f, 1e-5);
  Frame(0.25f, 4);
  EXPECT_FLOAT_EQ(Vol(1), 1);
  EXPECT_FLOAT_EQ(sm->bgmFadePrm(1), 0);
  EXPECT_FALSE(sm->asBGM(0)->isPlaying());
}

TEST_F(MusicTest, ThePlayingTrackStaysAndAFadingOneStartsAfresh) {
  sm->PlayBGM("a", 0, true);
  Frame(0.5f);
  rec->ClearEvents();
  sm->PlayBGM("a", 0, true);
  // Asking for the track already playing does nothing: no new start, and its position stays at 0.5
  // s.
  EXPECT_TRUE(rec->events().empty());
  EXPECT_NEAR(sm->asBGM(0)->time(), 0.5f, 1e-5);

  sm->PlayBGM("b", 0, true);  // a fades out on channel 0
  sm->PlayBGM("a", 0, true);  // started afresh on channel 1, replacing b there at once
  EXPECT_TRUE(On(1, "a"));
  EXPECT_FLOAT_EQ(sm->asBGM(1)->time(), 0);
  // No frame has run since, so the old a is still fading on channel 0 while the new a plays on
  // channel 1.
  EXPECT_LT(sm->bgmFadePrm(0), 0);
  EXPECT_TRUE(sm->IsPlayBGM("a"));
  EXPECT_FALSE(sm->IsPlayBGM("b"));
}

TEST_F(MusicTest, StopPauseReleaseAndTheQueuedTrack) {
  sm->PlayBGM("b", 0, true);
  sm->StopBGM(0.5f);
  sm->FadeAfterPlayBGM("a");
  // Two quarter-second frames make up the 0.5 s fade-out exactly.
  Frame(0.25f, 2);
  EXPECT_TRUE(On(0, "a")) << "the queued track starts when the fade-out ends";
  EXPECT_FLOAT_EQ(Vol(0), 1);

  sm->PlayBGM("b", 1, true);
  sm->Pause(true);
  Frame(0.5f, 4);
  EXPECT_FLOAT_EQ(Vol(1), 0) << "fades stand still while paused";
  EXPECT_FALSE(sm->asBGM(0)->isPlaying());
  // Gives StopAll a counted loop and a pausable effect to end besides the two music tracks.
  sm->PlayCmnSECountLoop("TAP", 5, 0.1f, 1, false);
  sm->PlayCmnSE("SCRATCH_TAP", 1, true);
  sm->StopAll();
  // StopAll lifts the pause as well, so the silent channels below are really stopped and not
  // merely held.
  EXPECT_FALSE(sm->isPause());
  EXPECT_FALSE(sm->asBGM(0)->isPlaying());
  EXPECT_FALSE(sm->asBGM(1)->isPlaying());
  EXPECT_EQ(sm->asCmnSE(1)->voiceCount(), 0);
  rec->ClearEvents();
  // An unstopped loop would play at the first of these updates, pause or no pause.
  Frame(0.1f, 10);
  EXPECT_EQ(Plays("s_01"), 0) << "the counted loop ended";

  sm->PlayBGM("a", 0, true);
  sm->ReleaseBGM("a");
  EXPECT_FALSE(sm->asBGM(0)->isPlaying());
  sm->ReleaseBGMAll();
  errors.clear();
  sm->PlayBGM("b", 0, true);
  // Releasing everything forgets the registrations too, so b is now an unknown key.
  EXPECT_EQ(errors, (std::vector<std::string>{"PlayBGM\nb"}));
}

TEST_F(SoundTest, ButtonPressPlaysItsCodeWhileInteractable) {
  Input::SetScreenSize(1080, 1920);
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = CreateCanvas("Canvas");
  auto* rt = CreateUiObject("Button", &canvas->transform());
  rt->Place({0.5f, 0.5f}, {300, 120});
  rt->gameObject().AddComponent<Image>();
  auto* button = rt->gameObject().AddComponent<Button>();
  auto* push = rt->gameObject().AddComponent<SoundManagerGroup::ButtonPushSE>();
  Frame(0.1f);
  auto tap = [&] {
    // Worked out at each tap from the laid-out rectangle; the 0.1 s frames also keep taps clear of
    // the 0.05 s limit.
    const Vec2 c = rt->screenRect().center();
    Input::QueuePointer(InputEvent::Type::PointerDown, c);
    Frame(0.1f);  // the sound comes with the press, not the click
    Input::QueuePointer(InputEvent::Type::PointerUp, c);
    Frame(0.1f);
  };
  // No code has been set yet, so the press plays the default, TAP.
  tap();
  EXPECT_EQ(Plays("s_01"), 1);
  push->SetSECode("OPEN_DIALOG");
  tap();
  EXPECT_EQ(Plays("s_11"), 1);
  button->SetInteractable(false);
  tap();
  // Still the one play from before: a disabled button stays silent.
  EXPECT_EQ(Plays("s_11"), 1);
  // Elsewhere on the screen nothing sounds.
  button->SetInteractable(true);
  Input::QueuePointer(InputEvent::Type::PointerDown, {5, 5});
  Frame(0.1f);
  EXPECT_EQ(Plays("s_11"), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SoundTest, TheFollowerCarriesTheManager) {
  GameObject* cam = GameObject::Create("camera");
  cam->AddComponent<SoundManagerGroup::SoundMngPosSetter>();
  cam->transform().SetPosition({1, 2, 3});
  cam->transform().SetEulerAngles({0, 90, 0});
  Frame(0.01f, 2);
  EXPECT_NEAR(glm::distance(sm->transform().position(), Vec3(1, 2, 3)), 0, 1e-5);
  // A 90 degree turn about y swings forward from +z to +x; a dot product of 1 between unit vectors
  // means the same direction.
  EXPECT_NEAR(glm::dot(sm->transform().forward(), Vec3(1, 0, 0)), 1, 1e-5);
  EXPECT_TRUE(errors.empty());
}
