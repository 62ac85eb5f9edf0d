// What the house adverts put on the screen, rendered offscreen at 540 x 960 over a plain grey game.
// With BALLSPIRE_SHOT_DIR set, each look is also written there as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AdvertFixture.h"
#include "platform/ads/BannerView.h"
#include "platform/backend/headless/OffscreenGl.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "scenes/Scenes.h"
#include "services/OrvoAdvertisementDemoScript.h"

namespace adverttest {
namespace {

using namespace platform;
using Showing = HouseAdNetwork::Showing;

// Draws house adverts into an offscreen OpenGL context and judges them by counting pixels of given
// colours in chosen areas. The game is replaced by a plain screen of this grey, so a grey pixel
// marks a place no advert covers. Tests load and show an advert, let time pass with Seconds, take
// the picture with Grab and pass it to Count with a colour test. The context is shared by the
// fixture's tests, while the engine, canvas and advert networks are set up for each one. The last
// test needs only layout rectangles and does without the context.
const Color GAME = Color::Bytes(60, 60, 60);

class HouseAdScreenTest : public AdvertTest {
 protected:
  // One context for the program, never destroyed (see the race's screen tests).
  static void SetUpTestSuite() {
    // A context kept from an earlier run of the suite is used again. If creation fails the object
    // stays, with its error in "reason", and SetUp skips the tests.
    if (gl) return;
    gl = new OffscreenGl();
    if (!gl->Create(540, 960)) reason = gl->error();
  }
  void SetUp() override {
    // Skipping returns from SetUp, so nothing below runs without a valid context.
    if (!gl || !gl->valid()) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
    AdvertTest::SetUp();
    // This matches the size of the context, so screen coordinates and picture pixels agree.
    Input::SetScreenSize(540, 960);
    Renderer::Install();
    // The game under the adverts: a grey screen.
    Canvas* canvas = CreateCanvas("Game", 0);
    RectTransform* rt = CreateUiObject("Grey", &canvas->transform());
    // Far larger than the canvas, so the grey reaches every edge.
    rt->Place({0.5f, 0.5f}, {4000, 4000}, {0, 0});
    rt->gameObject().AddComponent<Image>()->SetColor(GAME);
    ads::BannerAds::Initialize("app");
    ads::VideoAds::Init("key");
  }
  // Saving the picture is a by-product; the checks use the returned image.
  ImageData Grab(const std::string& name) {
    gl->Finish();
    ImageData img = gl->ReadPixels();
    if (const char* dir = std::getenv("BALLSPIRE_SHOT_DIR"); dir && *dir) {
      ImageData copy = img;
      // Bytes 3, 7, 11 and so on are alpha. They are made opaque in the copy so that blending
      // leftovers do not show as transparency in the file.
      for (size_t i = 3; i < copy.rgba.size(); i += 4) copy.rgba[i] = 255;
      std::string error;
      WritePng(std::string(dir) + "/advert_" + name + ".png", copy, error);
    }
    return img;
  }
  // Pixel (x, y) with the origin at the bottom-left.
  static Color Pixel(const ImageData& img, int x, int y) {
    const uint8_t* p = &img.rgba[(static_cast<size_t>(img.height - 1 - y) * img.width + x) * 4];
    return Color::Bytes(p[0], p[1], p[2]);
  }
  // Pixels of the rectangle (bottom-left origin) for which `test` holds.
  static int Count(const ImageData& img, int x0, int y0, int x1, int y1, const std::function<bool(Color)>& test) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += test(Pixel(img, x, y));
    return n;
  }
  static bool Grey(Color c) {
    // The three differences together must stay below 0.03, about 7 steps of 255, which absorbs
    // rounding.
    return std::fabs(c.r - GAME.r) + std::fabs(c.g - GAME.g) + std::fabs(c.b - GAME.b) < 0.03f;
  }
  static bool Blue(Color c) { return c.b > 0.7f && c.b > c.r + 0.25f; }
  static bool Orange(Color c) { return c.r > 0.85f && c.g > 0.45f && c.g < 0.8f && c.b < 0.35f; }
  // Orange and red part at a green value of 0.45, so a play button is not counted as a close
  // button.
  static bool Red(Color c) { return c.r > 0.85f && c.g < 0.45f && c.b < 0.45f; }
  static bool Green(Color c) { return c.g > 0.6f && c.r < 0.45f && c.b < 0.55f; }
  // This overlaps Orange for green values between 0.65 and 0.8, so it is used just on the thin
  // rows of the progress bar.
  static bool Yellow(Color c) { return c.r > 0.9f && c.g > 0.65f && c.b < 0.4f; }

  static inline OffscreenGl* gl = nullptr;
  static inline std::string reason;
};

TEST_F(HouseAdScreenTest, BannerStripAtTheBottomAndRectangleAtTheTop) {
  ads::BannerView strip("unit", ads::AdSize::Banner, ads::AdPosition::Bottom);
  strip.LoadAd({});
  Seconds(1);
  ImageData img = Grab("banner");
  // 960 x 150 canvas units are 480 x 75 pixels here, centred on the bottom edge.
  const int area = 440 * 60;
  EXPECT_GT(Count(img, 50, 8, 490, 68, Blue), area / 3) << "the strip's sky";
  EXPECT_GT(Count(img, 405, 20, 490, 55, Orange), 600) << "its PLAY button";
  EXPECT_EQ(Count(img, 0, 90, 540, 100, [](Color c) { return !Grey(c); }), 0) << "nothing above the strip";
  // A strip 480 pixels wide leaves (540 - 480) / 2 = 30 pixels free on each side, so columns 0 to
  // 24 must be untouched.
  EXPECT_EQ(Count(img, 0, 8, 25, 68, [](Color c) { return !Grey(c); }), 0) << "nor beside it";

  ads::BannerView rect("unit", ads::AdSize::MediumRectangle, ads::AdPosition::Top);
  rect.LoadAd({});
  Seconds(1);
  img = Grab("banner_rectangle");
  // 900 x 750 units: 450 x 375 pixels against the top edge.
  EXPECT_GT(Count(img, 60, 600, 480, 950, [](Color c) { return !Grey(c); }), 420 * 350 * 9 / 10);
  // The rectangle's lower edge is at 960 - 375 = 585, so these rows lie just under it.
  EXPECT_EQ(Count(img, 0, 560, 540, 575, [](Color c) { return !Grey(c); }), 0) << "nothing below the rectangle";
}

TEST_F(HouseAdScreenTest, InterstitialCoversTheGameAndOffersCloseAfterThreeSeconds) {
  ads::VideoAds::LoadInterstitial();
  Seconds(1);
  ads::VideoAds::ShowInterstitial();
  Seconds(0.5f);
  ImageData img = Grab("interstitial_wait");
  // Around the poster the backdrop hides the game right to the screen's edges.
  const int uncovered = Count(img, 0, 0, 540, 100, Grey) + Count(img, 0, 860, 540, 960, Grey) +
                        Count(img, 0, 0, 25, 960, Grey) + Count(img, 515, 0, 540, 960, Grey);
  // The bands stop 5 pixels short of the poster, which spans x 30 to 510 and y 105 to 855, so it
  // is the backdrop alone that covers them.
  EXPECT_EQ(uncovered, 0);
  EXPECT_GT(Count(img, 100, 250, 440, 700, Blue), 340 * 450 / 4) << "the poster's sky";
  // The 960 x 1500 poster is 480 x 750 pixels in the middle: from y 105 up to 855.
  EXPECT_GT(Count(img, 150, 125, 390, 165, Orange), 2000) << "its PLAY NOW button";
  EXPECT_LT(Count(img, 470, 890, 540, 960, Red), 20) << "no close button yet";
  // Together with the half second before, 3.2 seconds have passed since showing, just over the
  // three needed.
  Seconds(2.7f);
  img = Grab("interstitial");
  EXPECT_GT(Count(img, 470, 890, 540, 960, Red), 600) << "the close button in the corner";
}

TEST_F(HouseAdScreenTest, RewardedSpotCountsDownAndPays) {
  // The rewarded spot is not requested here; it becomes available by itself after Init, given a
  // moment.
  Seconds(1);
  ASSERT_TRUE(ads::VideoAds::IsRewardedVideoAvailable());
  ads::VideoAds::ShowRewardedVideo();
  Seconds(1);
  ImageData early = Grab("rewarded_start");
  EXPECT_EQ(Count(early, 0, 0, 540, 4, Grey) + Count(early, 0, 956, 540, 960, Grey) + Count(early, 0, 0, 4, 960, Grey) +
                Count(early, 536, 0, 540, 960, Grey),
            0)
      << "the sky reaches every edge";
  EXPECT_GT(Count(early, 470, 890, 540, 960, Red), 600) << "closing is possible all along";
  EXPECT_GT(Count(early, 200, 150, 340, 600, [](Color c) { return !Blue(c); }), 140 * 450 * 9 / 10)
      << "the tower stands in the middle";
  GameObject* ball = Engine::Get().FindObject("Ball");
  ASSERT_NE(ball, nullptr);
  const float ballEarly = ball->GetComponent<RectTransform>()->screenRect().y;
  // Three rows of the bar are counted and divided by three, which gives its filled length in
  // pixels.
  auto progress = [](const ImageData& img) { return Count(img, 0, 36, 540, 39, Yellow) / 3; };
  const int barEarly = progress(early);

  // One second has already passed, so this is second 8, where a full bar of 434 pixels should be
  // filled to 434 * 8 / 15 = 231.
  Seconds(7);
  ImageData middle = Grab("rewarded_middle");
  EXPECT_GT(ball->GetComponent<RectTransform>()->screenRect().y, ballEarly + 150) << "the ball climbs the tower";
  EXPECT_NEAR(progress(middle), 434 * 8 / 15, 20) << "the bar shows 8 of 15 seconds";
  EXPECT_GT(progress(middle), barEarly);
  EXPECT_LT(Count(middle, 120, 380, 420, 580, Green), 500) << "not paid yet";

  // Now 15.5 seconds have passed, just beyond the spot's 15, so the bar is full and the reward is
  // due.
  Seconds(7.5f);
  ImageData end = Grab("rewarded_end");
  EXPECT_TRUE(house()->rewardEarned());
  EXPECT_GT(Count(end, 120, 400, 420, 560, Green), 12000) << "the reward earned badge";
  EXPECT_NEAR(progress(end), 434, 6);
}

TEST_F(HouseAdScreenTest, TheDemoSceneLogsEveryEventItsButtonsCause) {
  // SetUp has already built the grey game, which is dropped here so that the demo scene starts
  // alone. Screen size and renderer are then set again.
  platform::Engine::Reset();
  Input::SetScreenSize(540, 960);
  Renderer::Install();
  scenes::RegisterScenes();
  SceneManager::LoadScene("AdvertisementDemo");
  // LoadScene only asks for the scene; it has to be processed before its objects can be found.
  Engine::Get().ProcessSceneLoads();
  Seconds(1);
  auto* demo = FindFirstObjectOfType<ORVO::Development::OrvoAdvertisementDemoScript>();
  ASSERT_NE(demo, nullptr);
  auto press = [&](const char* button, float wait) {
    Tap(Engine::Get().FindObject(button));
    Seconds(wait);
  };
  // The whole line must match, so the codes and texts of the events are checked too.
  auto logged = [&](const std::string& line) {
    for (const std::string& l : demo->lines())
      if (l == line) return true;
    return false;
  };
  press("ButtonRectangle", 1);
  Grab("demo");
  EXPECT_TRUE(logged("HandleAdLoaded"));
  press("ButtonReward", 2);
  // Without a running spot there would be no close button to tap in the next line.
  ASSERT_EQ(house()->showing(), Showing::Rewarded);
  Tap(house()->closeButton());
  Seconds(1);
  for (const char* e : {"OnRewardedVideoAvailabilityChangedEvent: available", "OnRewardedVideoAdOpenedEvent",
                        "OnRewardedVideoAdStartedEvent", "OnRewardedVideoAvailabilityChangedEvent: not available",
                        "OnRewardedVideoAdClosedEvent"})
    EXPECT_TRUE(logged(e)) << e;
  EXPECT_FALSE(logged("OnRewardedVideoAdRewardedEvent: amount 1, name Reward")) << "closed early";
  // Each press moves the fill setting one step on, so two presses are needed to reach the failing
  // load.
  press("ButtonFill", 0.1f);  // no fill
  press("ButtonFill", 0.1f);  // a failed load
  press("ButtonLoadInter", 1);
  EXPECT_TRUE(logged("OnInterstitialAdLoadFailedEvent: code 510, the interstitial could not be loaded"));
  // The load just failed, so showing must report its own failure and put nothing on the screen.
  press("ButtonShowInter", 0.5f);
  EXPECT_TRUE(logged("OnInterstitialAdShowFailedEvent: code 509, no interstitial is loaded"));
  press("ButtonDestroy", 0.1f);
  EXPECT_EQ(house()->bannersShown(), 0);
  // Failed loads and shows reach the game as events and must not be logged as errors.
  EXPECT_EQ(Log::ErrorCount(), 0);
}

// Based on the plain advert fixture, this draws nothing and therefore also runs where no OpenGL
// context can be made.
TEST_F(AdvertTest, APosterFitsAShortWideWindowBelowItsCloseButton) {
  Input::SetScreenSize(1600, 900);
  ads::BannerAds::Initialize("app");
  ads::VideoAds::Init("key");
  ads::VideoAds::LoadInterstitial();
  Seconds(1);
  ads::VideoAds::ShowInterstitial();
  // The close button appears after three seconds, and its place is needed for the comparison.
  Seconds(3.2f);
  ASSERT_NE(house()->closeButton(), nullptr);
  const UiRect poster = Engine::Get().FindObject("Poster")->GetComponent<RectTransform>()->screenRect();
  const UiRect close = house()->closeButton()->GetComponent<RectTransform>()->screenRect();
  EXPECT_GE(poster.y, 0);
  EXPECT_LE(poster.y + poster.height, 900);
  EXPECT_LE(poster.y + poster.height, close.y + 1) << "the close button never hides the poster's top";
  // The 36-unit margin scales with the window's height: 36 * 900 / 1920 is about 17 pixels, so the
  // button's right edge should be near 1583.
  EXPECT_NEAR(close.x + close.width, 1600 - 36 * 900 / 1920.0f, 2) << "in the screen's own corner";
}

}  // namespace
}  // namespace adverttest
