// The options (sound, vibration, the privacy page) and the player's name field, as a player
// uses them: through the buttons, the field, the keys and the clipboard.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/device/RecordingVibrator.h"
#include "platform/device/Vibrator.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/TextInput.h"
#include "platform/web/WebViewWidget.h"
#include "progression/Game07SceneFixture.h"
#include "race/Game07Manager.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07TitleLayout.h"
#include "shell/WebViewLayer.h"
#include "sound_vibration/SoundManager.h"
#include "sound_vibration/VibrationManager.h"
#include "ui/KeyFocusRing.h"

using namespace platform;
using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07Scene;
using LocalUserDataGroup::LocalUserData;

namespace {

class Game07OptionTest : public Game07SceneTest {
 protected:
  void TearDown() override {
    Clipboard::SetHooks(nullptr, nullptr);
    HostActivity::currentActivity()->SetVibrator(nullptr);
    Game07SceneTest::TearDown();
  }
  // Opens the options with a picture of its own for each switch state, to tell them apart.
  void OpenOptions() {
    Game07Scene* s = Scene();
    s->_sprOptionButtonSoundOn = std::make_shared<Sprite>();
    s->_sprOptionButtonSoundOff = std::make_shared<Sprite>();
    s->_sprOptionButtonVibrationOn = std::make_shared<Sprite>();
    s->_sprOptionButtonVibrationOff = std::make_shared<Sprite>();
    Tap(scenes::GAME07_BUTTON_OPTION);
    ASSERT_TRUE(s->IsOptionOpen());
  }
  static float MasterDb() {
    float db = 1.0f;
    SoundManagerGroup::SoundManager::Instance()->audioMixer()->GetFloat("MasterVol", db);
    return db;
  }
  static InputField* Field() { return Scene()->_iptFldPlayerName; }
  static void Type(const std::string& text) {
    Input::QueueText(text);
    Frame();
  }
};

TEST_F(Game07OptionTest, TheSwitchesAreSavedSetTheVolumeAndSurviveARestart) {
  Game07Scene* s = Scene();
  OpenOptions();
  EXPECT_FALSE(Shown(s->_gobjTitleLayer));
  EXPECT_TRUE(Shown(s->_gobjOptionLayer));
  EXPECT_EQ(s->_imageOptionButtonSound->sprite(), s->_sprOptionButtonSoundOn);
  EXPECT_EQ(s->_imageOptionButtonVibration->sprite(), s->_sprOptionButtonVibrationOn);
  EXPECT_FLOAT_EQ(MasterDb(), 0.0f);

  // Sound off: saved and flushed, muted at once, no tap heard.
  const int taps = Plays("s_01");
  Tap(scenes::GAME07_BUTTON_OPTION_SOUND);
  EXPECT_FALSE(LocalUserData::_soundFlag);
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_SOUND_FLAG, -1), 0);
  EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
  EXPECT_EQ(s->_imageOptionButtonSound->sprite(), s->_sprOptionButtonSoundOff);
  EXPECT_EQ(Plays("s_01"), taps);
  // ... and on again: full volume and the tap.
  Tap(scenes::GAME07_BUTTON_OPTION_SOUND);
  EXPECT_TRUE(LocalUserData::_soundFlag);
  EXPECT_FLOAT_EQ(MasterDb(), 0.0f);
  EXPECT_EQ(s->_imageOptionButtonSound->sprite(), s->_sprOptionButtonSoundOn);
  EXPECT_EQ(Plays("s_01"), taps + 1);

  // Vibration off: saved, and no buzz reaches the device from then on.
  auto vibrator = std::make_unique<RecordingVibrator>();
  RecordingVibrator* vib = vibrator.get();
  HostActivity::currentActivity()->SetVibrator(std::move(vibrator));
  const int tapsBefore = Plays("s_01");
  Tap(scenes::GAME07_BUTTON_OPTION_VIBRATION);
  EXPECT_FALSE(LocalUserData::_vibrationFlag);
  EXPECT_EQ(Prefs::GetInt(LocalUserData::PPK_VIBRATION_FLAG, -1), 0);
  EXPECT_EQ(s->_imageOptionButtonVibration->sprite(), s->_sprOptionButtonVibrationOff);
  EXPECT_EQ(Plays("s_01"), tapsBefore) << "the vibration switch makes no sound";
  VibrationManagerGroup::VibrationManager::Instance()->PlayLong();
  EXPECT_TRUE(vib->calls.empty());

  // Both off, then the next start: muted from the start, and the options show it.
  Tap(scenes::GAME07_BUTTON_OPTION_SOUND);
  Tap(scenes::GAME07_BUTTON_OPTION_BACK);
  ASSERT_TRUE(RunUntil([&] { return s->IsTitleIdle(); }));
  EXPECT_TRUE(Shown(s->_gobjTitleLayer));
  Start();
  EXPECT_FALSE(LocalUserData::_soundFlag);
  EXPECT_FALSE(LocalUserData::_vibrationFlag);
  EXPECT_FLOAT_EQ(MasterDb(), -80.0f);
  OpenOptions();
  EXPECT_EQ(Scene()->_imageOptionButtonSound->sprite(), Scene()->_sprOptionButtonSoundOff);
  EXPECT_EQ(Scene()->_imageOptionButtonVibration->sprite(), Scene()->_sprOptionButtonVibrationOff);
  VibrationManagerGroup::VibrationManager::Instance()->PlayShort();
  EXPECT_TRUE(vib->calls.empty());
}

TEST_F(Game07OptionTest, TheOptionsButtonsActOnlyWhileTheOptionsAreOpen) {
  Game07Scene* s = Scene();
  s->OnClickButtonOptionSound();
  s->OnClickButtonOptionVibration();
  s->OnClickButtonOptionBack();
  s->OnClickButtonOptionPrivacy();
  Frame(2);
  EXPECT_TRUE(LocalUserData::_soundFlag);
  EXPECT_TRUE(LocalUserData::_vibrationFlag);
  EXPECT_TRUE(s->IsTitleIdle());
  EXPECT_FALSE(CommonSceneGroup::WebViewLayer::Instance()->gameObject().activeSelf());
  // The keyboard works them too: the focus starts on the sound switch.
  OpenOptions();
  Key(KeyCode::Enter);
  EXPECT_FALSE(LocalUserData::_soundFlag);
  Key(KeyCode::Down);
  Key(KeyCode::Enter);
  EXPECT_FALSE(LocalUserData::_vibrationFlag);
  Key(KeyCode::Escape);  // the back button's key
  ASSERT_TRUE(RunUntil([&] { return s->IsTitleIdle(); }));
}

TEST_F(Game07OptionTest, ThePrivacyButtonOpensThePrivacyPageOverTheOptions) {
  OpenOptions();
  using CommonSceneGroup::WebViewLayer;
  Tap(scenes::GAME07_BUTTON_OPTION_PRIVACY);
  WebViewLayer* layer = WebViewLayer::Instance();
  ASSERT_TRUE(layer->gameObject().activeSelf());
  ASSERT_NE(layer->webView(), nullptr);
  // The page is read off the disk on another thread: wait for it (in real time too).
  Button* ok = layer->gameObject().GetComponentInChildren<Button>();
  for (int i = 0; i < 10000 && !ok->interactable(); ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(ok->interactable());
  EXPECT_NE(layer->webView()->PlainText().find("rivacy"), std::string::npos);
  // The back key closes the page, not the options under it.
  Key(KeyCode::Escape);
  EXPECT_FALSE(layer->gameObject().activeSelf());
  EXPECT_TRUE(Scene()->IsOptionOpen());
}

TEST_F(Game07OptionTest, ANameTypedInTheFieldIsSavedAndTheRaceShowsIt) {
  Game07Scene* s = Scene();
  EXPECT_EQ(Field()->text(), "Player1");
  Tap(scenes::GAME07_NAME_FIELD);
  ASSERT_TRUE(Field()->isFocused());
  EXPECT_TRUE(TextInput::active()) << "the system's text entry is on while the name is edited";
  for (int i = 0; i < 7; ++i) Key(KeyCode::Backspace);
  Type("名前");        // CJK: 2 bytes a character
  Type("\U0001F3C0");  // an emoji: 4
  Key(KeyCode::Enter);
  EXPECT_FALSE(Field()->isFocused());
  EXPECT_FALSE(TextInput::active());
  EXPECT_EQ(LocalUserData::_playerName, "名前\U0001F3C0");
  EXPECT_EQ(s->IsTitleIdle(), true) << "the Enter that ended the edit pressed nothing";

  // The next start shows it in the field, and the race's label carries it.
  Start();
  EXPECT_EQ(Field()->text(), "名前\U0001F3C0");
  Tap(scenes::GAME07_BUTTON_PLAY);
  Game07Manager* m = Game07Manager::Get();
  ASSERT_TRUE(RunUntil([&] { return m->IsRaceStarted(); }));
  EXPECT_EQ(m->ballName(m->playerBallIdx()), "名前\U0001F3C0");

  // An emptied field confirmed is "Player1" again, in the field and the save.
  Start();
  Tap(scenes::GAME07_NAME_FIELD);
  for (int i = 0; i < 3; ++i) Key(KeyCode::Backspace);
  EXPECT_EQ(Field()->text(), "");
  Tap(scenes::GAME07_BUTTON_SKIN);  // a press elsewhere ends the edit too
  EXPECT_EQ(Field()->text(), "Player1");
  EXPECT_EQ(LocalUserData::_playerName, "Player1");
  Start();
  EXPECT_EQ(LocalUserData::_playerName, "Player1");
}

// What a player can throw at the field: it keeps printable text within 12 bytes, the store and
// the label take it as it is.
TEST_F(Game07OptionTest, TheNameFieldTakesAnythingTypedOrPastedAndKeepsAPrintableName) {
  std::string clipboard;
  Clipboard::SetHooks([&] { return clipboard; }, nullptr);
  struct Case {
    const char* what;
    std::string typed;   // text events
    std::string pasted;  // the clipboard at Ctrl+V
    std::string name;
  };
  const Case cases[] = {
      {"control characters and newlines", "Ann\x01\x1B\n\tie", "", "Annie"},
      {"right-to-left text", "مرحبا", "", "مرحبا"},
      {"ten thousand pasted characters", "", std::string(10000, 'W'), "WWWWWWWWWWWW"},
      {"invalid UTF-8 from the clipboard", "",
       "\xFF\xFE"
       "Bo\xC0\x80"
       "b\xED\xA0\x80",
       "Bob"},
      {"kanji over the limit", "漢字漢字漢字漢字", "", "漢字漢字漢字"},
      {"an emoji that does not fit whole", "Ace\U0001F3C0\U0001F3C0\U0001F3C0", "", "Ace\U0001F3C0\U0001F3C0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tap(scenes::GAME07_NAME_FIELD);
    ASSERT_TRUE(Field()->isFocused());
    Input::QueueKey(KeyCode::Home, true);
    Frame();
    for (int i = 0; i < 12; ++i) Key(KeyCode::Delete);
    if (!c.typed.empty()) Type(c.typed);
    if (!c.pasted.empty()) {
      clipboard = c.pasted;
      Input::QueueKey(KeyCode::Control, true);
      Input::QueueKey(KeyCode::V, true);
      Frame();
      Input::QueueKey(KeyCode::V, false);
      Input::QueueKey(KeyCode::Control, false);
      Frame();
    }
    Key(KeyCode::Enter);
    EXPECT_EQ(LocalUserData::_playerName, c.name);
    EXPECT_EQ(Prefs::GetString(LocalUserData::PPK_PLAYER_NAME), c.name);
    EXPECT_EQ(Field()->textComponent()->text(), c.name);
  }
  EXPECT_EQ(Log::ErrorCount(), 0);
}

// Keys typed into the field are the field's: the list does not page, the focus ring presses
// nothing, and the Escape that ends the edit does not ask whether to quit.
TEST_F(Game07OptionTest, KeysTypedIntoTheNameAreNotTheTitles) {
  Game07Scene* s = Scene();
  Tap(scenes::GAME07_NAME_FIELD);
  ASSERT_TRUE(Field()->isFocused());
  for (KeyCode k : {KeyCode::A, KeyCode::D, KeyCode::Right, KeyCode::Left, KeyCode::PageDown, KeyCode::End,
                    KeyCode::Tab, KeyCode::Down, KeyCode::Space}) {
    Key(k);
    Frame(30);
    EXPECT_EQ(List()->GetScrollPrm(), 0.0f) << static_cast<int>(k);
  }
  auto* ring = Engine::Get().FindObject(scenes::GAME07_TITLE_LAYER)->GetComponent<KeyFocusRingGroup::KeyFocusRing>();
  EXPECT_FALSE(ring->ringShown());
  Type("x");
  Key(KeyCode::Escape);
  Frame(3);
  EXPECT_FALSE(Field()->isFocused()) << "Escape ends the edit";
  EXPECT_TRUE(s->IsTitleIdle()) << "and asks nothing";
  EXPECT_EQ(LocalUserData::_playerName, "Player1x");
  // Typed once the edit is over, the same keys are the title's again.
  Key(KeyCode::Escape);
  EXPECT_TRUE(s->IsQuitDlgOpen());
}

}  // namespace
