// The title's counters, the reward count-up and the options on screen, rendered offscreen and
// checked where the scene's own state puts them.
#include <memory>
#include <string>

#include "RaceScreenFixture.h"
#include "progression/Game07ResultEfctMng.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07TitleLayout.h"

using namespace platform;

namespace {

class CountersScreenTest : public RaceScreenGlTest {
 protected:
  static Game07SceneGroup::Game07Scene* S() { return Title(); }
  void Tap(const char* name) {
    const Vec2 at = RectOf(name).center();
    Input::QueuePointer(InputEvent::Type::PointerDown, at);
    Frame();
    Input::QueuePointer(InputEvent::Type::PointerUp, at);
    Frame();
  }
  static bool Pink(Color c) { return c.r > 0.8f && c.g < 0.55f && c.b > 0.45f; }
  static bool Grey(Color c) {
    return std::fabs(c.r - c.g) < 0.06f && std::fabs(c.g - c.b) < 0.08f && c.r > 0.55f && c.r < 0.85f;
  }
  static bool Green(Color c) { return c.g > 0.65f && c.r < 0.4f && c.b < 0.5f; }
  static bool Gold(Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.35f; }
  static bool Ink(Color c) { return Diff(c, scenes::style::INK) < 0.3f; }
};

TEST_F(CountersScreenTest, TheTitleShowsTheCoinsTheScratchItemsAndTheName) {
  LoadTitle(0, 4);
  S()->AddCoin(12345);
  S()->AddScratchItem(2);
  Frame();
  const ImageData img = Grab("title_counters");
  // The number in ink on its pale frame, the frame as wide as the number plus its margin.
  const UiRect number = RectOf(S()->_textCoin);
  EXPECT_EQ(S()->_textCoin->text(), "12345");
  EXPECT_GT(Count(img, number, Ink), 250);
  const UiRect frame = RectOf(scenes::GAME07_COIN_FRAME);
  EXPECT_GT(Count(img, RectOf(scenes::GAME07_ICON_COIN), Gold), 800) << "the coin beside it";
  EXPECT_GT(frame.width, number.width * 0.5f);
  // Two tickets lit (pink), the third grey.
  for (int i = 0; i < 3; ++i) {
    const UiRect t = RectOf(S()->_imageScratchItems[i]);
    SCOPED_TRACE(i);
    if (i < 2) {
      EXPECT_GT(Count(img, t, Pink), 300);
    } else {
      EXPECT_LT(Count(img, t, Pink), 10);
      EXPECT_GT(Count(img, t, Grey), 300);
    }
  }
  // The player's name in the field under the rank.
  EXPECT_GT(Count(img, RectOf(S()->_iptFldPlayerName->textComponent()), Ink), 200);
}

// Mid-way through a count-up the burst of stars and coins is over the title, on its way to the
// rank's bar and the coin counter.
TEST_F(CountersScreenTest, TheCountUpFliesOverTheTitle) {
  LoadTitle(0, 1);
  Game07SceneGroup::Game07ResultEfctMng* efct = manager->_resultEfctMng;
  ASSERT_NE(efct, nullptr);
  efct->Init(Game07SceneGroup::Game07ResultEfctMng::ItemType::Coin, 3000);
  Frame(60);
  const ImageData img = Grab("title_countup");
  int gold = 0;
  const UiRect middle{60.0f, 250.0f, 420.0f, 400.0f};
  gold = Count(img, middle, Gold);
  EXPECT_GT(gold, 2000) << "coins in the air";
  const int coinsBefore = LocalUserDataGroup::LocalUserData::_g07Coin;
  EXPECT_GT(coinsBefore, 0) << "the first have landed";
  EXPECT_LT(coinsBefore, 3000);
  ASSERT_TRUE(RunUntil([&] { return efct->IsEnd(); }, 60 * 6));
  EXPECT_EQ(S()->_textCoin->text(), "3000");
}

TEST_F(CountersScreenTest, TheOptionsSwitchesLookLikeSwitches) {
  LoadTitle(0, 1);
  Tap(scenes::GAME07_BUTTON_OPTION);
  ASSERT_TRUE(S()->IsOptionOpen());
  Frame();
  const ImageData on = Grab("options");
  const UiRect sound = RectOf(scenes::GAME07_BUTTON_OPTION_SOUND);
  const UiRect vibration = RectOf(scenes::GAME07_BUTTON_OPTION_VIBRATION);
  EXPECT_GT(Count(on, sound, Green), 2000) << "on: green";
  EXPECT_GT(Count(on, vibration, Green), 2000);
  // The captions and the privacy button read in the card.
  EXPECT_GT(CountNear(on, RectOf(scenes::GAME07_BUTTON_OPTION_PRIVACY), Color::White(), 0.2f), 300);
  Tap(scenes::GAME07_BUTTON_OPTION_SOUND);
  Frame();
  const ImageData off = Grab("options_sound_off");
  EXPECT_LT(Count(off, sound, Green), 200) << "off: grey";
  EXPECT_GT(Count(off, sound, Grey), 2500);
  EXPECT_GT(Count(off, vibration, Green), 2000) << "the other switch stays";
}

}  // namespace
