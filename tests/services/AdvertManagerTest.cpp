// The advert manager driven the way its callers drive it (the title's banner, the race's
// interstitial, the result's and the skin collection's rewarded videos), with the frame loop
// running, through every answer the house adverts can give.
#include <filesystem>

#include "AdvertFixture.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "services/OrvoAdvertisementDataHandler.h"
#include "shell/ShellAutoplay.h"

namespace adverttest {
namespace {

using OrvoAdvManagerGroup::OrvoAdvManager;
using Showing = HouseAdNetwork::Showing;

// The race after its connection check (state 51): load, wait until ready, show once, wait for the end.
class InterstitialCaller : public platform::Component {
 public:
  // Only ever goes up: 0 nothing asked, 1 load asked for, 2 show asked for, 3 end seen. At 2 an
  // advert need not be on the screen, since the step moves on whatever the show's answer is.
  int step = 0;
  bool done() const { return step == 3; }

 protected:
  // Each tick runs one case, so even when every answer is immediate the caller needs three ticks:
  // one to load, one to show and one to see the end. The advert's state is polled, never waited
  // for inside a tick, because the frames that would change it could not run then.
  void OnTick() override {
    OrvoAdvManager* adv = OrvoAdvManager::Instance();
    switch (step) {
      case 0:
        adv->LoadInterstitial();
        step = 1;
        break;
      case 1:
        if (adv->IsInterstitialReady()) {
          adv->ShowInterstitial();
          // Moves on in the same tick as the show, so a manager that still reads as ready on the
          // next tick is not asked to show twice.
          step = 2;
        }
        break;
      case 2:
        if (adv->isInterAdEnd()) step = 3;
        break;
      default: break;
    }
  }
};

// The result's five-times-coins offer (state 34) and the skin collection's advert (state 23):
// show once, wait for the end, then read the reward.
class RewardCaller : public platform::Component {
 public:
  int step = 0;
  // Means something only once done() is true; until then false may just be an attempt still
  // running.
  bool rewarded = false;
  bool done() const { return step == 2; }

 protected:
  void OnTick() override {
    OrvoAdvManager* adv = OrvoAdvManager::Instance();
    if (step == 0) {
      adv->ShowRewardedVideo();
      step = 1;
    } else if (step == 1 && adv->isRewardAdEnd()) {
      // Read in the tick that first sees the end, and only then, so the result is the one for this
      // attempt.
      rewarded = adv->isRewardAdGetReward();
      step = 2;
    }
  }
};

// Stands for the race and the title: what they see of game time.
class GameClock : public platform::Component {
 public:
  float seconds = 0;

 protected:
  // Two equal readings mean that no game time passed between them. The tests compare them exactly:
  // whether a hold stops the ticks or makes the delta zero, the sum does not change by a single
  // bit.
  void OnTick() override { seconds += platform::Time::deltaTime(); }
};

TEST_F(AdvertTest, BannerExistsFromItsRequestUntilItFailsToLoad) {
  struct Case {
    HouseAdAnswer answer;
    bool existsAfterLoad;
  };
  const Case cases[] = {{HouseAdAnswer::Fill, true},
                        {HouseAdAnswer::ShowFail, true},  // a banner has no show step
                        {HouseAdAnswer::NoFill, false},
                        {HouseAdAnswer::LoadFail, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ads::HouseAdAnswerName(c.answer));
    // gtest has already run SetUp once, but each answer needs a world of its own, so every pass
    // sets up again and tears down at its end. Both begin by resetting the engine, so running
    // either twice in a row leaves nothing over from the earlier run.
    SetUp();
    HouseAdFill fill;
    fill.banner = c.answer;
    // Set before MakeManager, whose first frame already has the services running.
    house()->SetFill(fill);
    OrvoAdvManager* adv = MakeManager();
    EXPECT_FALSE(adv->IsExistBanner()) << "before the first request";
    adv->RequestBannerSmall();
    EXPECT_TRUE(adv->IsExistBanner()) << "while it loads";
    EXPECT_EQ(house()->bannersShown(), 0) << "a load finishes on a later frame";
    Seconds(1);
    EXPECT_EQ(adv->IsExistBanner(), c.existsAfterLoad);
    EXPECT_EQ(house()->bannersShown(), c.existsAfterLoad ? 1 : 0);
    // The title asks again whenever it shows; a live banner is replaced, never doubled.
    house()->SetFill(HouseAdFill::All(HouseAdAnswer::Fill));
    // The count must come to 1 for all four answers. After NoFill or LoadFail it goes from 0 to 1,
    // because the retry is now answered with Fill; after the other two it stays at 1, because the
    // new banner takes the old one's place.
    adv->RequestBannerSmall();
    EXPECT_TRUE(adv->IsExistBanner()) << "a new request counts as a banner until it fails";
    Seconds(1);
    EXPECT_EQ(house()->bannersShown(), 1);
    // The request carries the manager's fixed targeting.
    ASSERT_NE(house()->lastBannerRequest(), nullptr);
    EXPECT_EQ(house()->lastBannerRequest()->testDevices, (std::vector<std::string>{"TestDevice1", "TestDevice2"}));
    EXPECT_EQ(house()->lastBannerRequest()->keywords, (std::vector<std::string>{"game", "etc"}));
    EXPECT_EQ(house()->lastBannerRequest()->gender, platform::ads::Gender::Male);
    TearDown();
  }
}

TEST_F(AdvertTest, BannerSitsOnTheScreensBottomEdgeWhateverItsShape) {
  for (auto [w, h] : {std::pair{1080, 1920}, {720, 1600}, {1600, 900}}) {
    // SetUp puts the screen back to 1080 x 1920, so the shape under test has to be set after it
    // and before the manager and its banner are made.
    platform::Input::SetScreenSize(w, h);
    OrvoAdvManager* adv = MakeManager();
    adv->RequestBannerSmall();
    Seconds(1);
    platform::GameObject* banner = platform::Engine::Get().FindObject("HouseAdBanner");
    ASSERT_NE(banner, nullptr);
    const platform::UiRect r = banner->GetComponent<platform::RectTransform>()->screenRect();
    // Screen y counts up from the bottom, so a rectangle with y = 0 rests on the lower edge. The
    // tolerance of one pixel leaves room for rounding when the banner is scaled.
    EXPECT_NEAR(r.y, 0, 1) << w << "x" << h;
    EXPECT_NEAR(r.center().x, w / 2.0f, 1) << w << "x" << h;
    EXPECT_NEAR(r.width / r.height, 320.0f / 50.0f, 0.05f) << "the standard banner's shape";
    // The other way round from the loops that set up first: gtest's own SetUp served the first
    // shape, and this pair readies the world for the next one, or for gtest's closing TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(AdvertTest, RewardedVideoThroughEveryAnswer) {
  struct Case {
    const char* name;
    HouseAdAnswer answer;
    float closeAfter;  // seconds on the screen before the close is pressed; < 0: once it has paid
    bool shown;
    bool reward;
  };
  // The close time in the last three rows is never read, because no video comes up in them.
  const Case cases[] = {
      {"watched to the end", HouseAdAnswer::Fill, -1, true, true},
      {"closed early", HouseAdAnswer::Fill, 5, true, false},
      {"no video", HouseAdAnswer::NoFill, 0, false, false},
      {"the fetch failed", HouseAdAnswer::LoadFail, 0, false, false},
      {"the show failed", HouseAdAnswer::ShowFail, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    house()->SetFill(HouseAdFill::All(c.answer));
    MakeManager();
    Seconds(1);  // the service fetches its first video by itself
    auto* clock = platform::GameObject::Create("Clock")->AddComponent<GameClock>();
    auto* caller = platform::GameObject::Create("Caller")->AddComponent<RewardCaller>();
    // The caller asks for the video on its first tick and can see an end from its second on, so
    // after three frames a video is either up or not coming.
    Frame(3);
    ASSERT_EQ(house()->showing() == Showing::Rewarded, c.shown);
    if (c.shown) {
      EXPECT_TRUE(platform::Time::held()) << "the game waits behind the video";
      EXPECT_TRUE(platform::Audio::held());
      const float before = clock->seconds;
      if (c.closeAfter < 0) {
        // FramesUntil gives -1 when the limit runs out, here 60 * 20 = 1200 frames, so any result
        // from 0 up means that the reward came. The 0.05 s allowed on the length below is three
        // frames.
        ASSERT_GE(FramesUntil([&] { return house()->rewardEarned(); }, 60 * 20), 0);
        EXPECT_NEAR(house()->showSeconds(), HouseAdNetwork::REWARDED_LENGTH, 0.05f);
      } else {
        Seconds(c.closeAfter);
        EXPECT_FALSE(house()->rewardEarned());
      }
      EXPECT_EQ(clock->seconds, before) << "no game time passed while the video was up";
      EXPECT_FALSE(caller->done()) << "the attempt lasts until the video is closed";
      Tap(house()->closeButton());
    }
    // The tap itself runs two frames, so the caller may be done already; FramesUntil tests before
    // it runs a frame and then gives 0.
    ASSERT_GE(FramesUntil([&] { return caller->done(); }, 10), 0);
    EXPECT_EQ(caller->rewarded, c.reward);
    EXPECT_EQ(house()->showing(), Showing::None);
    EXPECT_FALSE(platform::Time::held());
    EXPECT_FALSE(platform::Audio::held());
    const float resumed = clock->seconds;
    Frame();
    EXPECT_GT(clock->seconds, resumed) << "game time runs again";
    EXPECT_EQ(platform::Log::ErrorCount(), 0);
    TearDown();
  }
}

TEST_F(AdvertTest, NoVideoEndsTheAttemptInTheSameCall) {
  house()->SetFill(HouseAdFill::All(HouseAdAnswer::NoFill));
  OrvoAdvManager* adv = MakeManager();
  Seconds(1);
  // Called straight from the test with no frame before the checks, so the end can only have come
  // from inside this call. The second run above lets the service's own first fetch get its NoFill.
  adv->ShowRewardedVideo();
  EXPECT_TRUE(adv->isRewardAdEnd());
  EXPECT_FALSE(adv->isRewardAdGetReward());
}

TEST_F(AdvertTest, InterstitialAfterARaceThroughEveryAnswer) {
  struct Case {
    HouseAdAnswer answer;
    bool shown;
  };
  const Case cases[] = {{HouseAdAnswer::Fill, true},
                        {HouseAdAnswer::NoFill, false},
                        {HouseAdAnswer::LoadFail, false},
                        {HouseAdAnswer::ShowFail, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ads::HouseAdAnswerName(c.answer));
    SetUp();
    house()->SetFill(HouseAdFill::All(c.answer));
    OrvoAdvManager* adv = MakeManager();
    auto* clock = platform::GameObject::Create("Clock")->AddComponent<GameClock>();
    auto* caller = platform::GameObject::Create("Caller")->AddComponent<InterstitialCaller>();
    // One frame lets the caller's first tick ask for the load, and no more than that.
    Frame();
    EXPECT_FALSE(adv->IsInterstitialReady()) << "the load answers on a later frame";
    // Step 2 is reached for the failed loads too, because the manager reads as ready after them;
    // without that the caller would stay at step 1 until the limit.
    ASSERT_GE(FramesUntil([&] { return caller->step >= 2; }, 60 * 2), 0);
    if (!c.shown) {
      // A failed load reads as ready and its show ends at once; a failed show ends when it says so.
      ASSERT_GE(FramesUntil([&] { return caller->done(); }, 3), 0);
      EXPECT_EQ(house()->interstitialsShown(), 0);
      EXPECT_FALSE(platform::Time::held());
      TearDown();
      continue;
    }
    ASSERT_EQ(house()->showing(), Showing::Interstitial);
    const float before = clock->seconds;
    // 2.9 s is 174 frames and the 0.2 s below another 12, so the two checks fall about six frames
    // before and six after the 180th, where three seconds are up.
    Seconds(2.9f);
    EXPECT_EQ(house()->closeButton(), nullptr) << "no close button in the first three seconds";
    Seconds(0.2f);
    ASSERT_NE(house()->closeButton(), nullptr);
    EXPECT_EQ(clock->seconds, before) << "the race stands behind the advert";
    EXPECT_FALSE(caller->done());
    Tap(house()->closeButton());
    ASSERT_GE(FramesUntil([&] { return caller->done(); }, 3), 0);
    EXPECT_EQ(house()->showing(), Showing::None);
    EXPECT_FALSE(platform::Time::held());
    EXPECT_EQ(platform::Log::ErrorCount(), 0);
    TearDown();
  }
}

TEST_F(AdvertTest, ReadyRightAfterALoadFailureThoughNothingShows) {
  house()->SetFill(HouseAdFill::All(HouseAdAnswer::LoadFail));
  OrvoAdvManager* adv = MakeManager();
  adv->LoadInterstitial();
  ASSERT_GE(FramesUntil([&] { return adv->IsInterstitialReady(); }, 60), 0);
  EXPECT_FALSE(platform::ads::VideoAds::IsInterstitialReady()) << "the service itself has nothing";
  // Called although the service has nothing to show, as a caller would that trusts the manager's
  // ready.
  adv->ShowInterstitial();
  EXPECT_TRUE(adv->isInterAdEnd()) << "ends in the same call";
  Frame();
  EXPECT_EQ(house()->showing(), Showing::None);
}

TEST_F(AdvertTest, TheAdvertTakesEveryTapAndHoldsTheSounds) {
  MakeManager();
  // A button of the game under the advert, and a sound playing.
  platform::Canvas* canvas = platform::CreateCanvas("Game", 0);
  platform::RectTransform* rt = platform::CreateUiObject("GameButton", &canvas->transform());
  // The button is given the whole screen's size, so the taps on the advert and on its close button
  // land over it as well and would count as clicks if they got through.
  rt->Place({0.5f, 0.5f}, {1080, 1920}, {0, 0});
  rt->gameObject().AddComponent<platform::Image>();
  int clicks = 0;
  rt->gameObject().AddComponent<platform::Button>()->onClick.AddListener([&] { ++clicks; });
  auto* source = platform::GameObject::Create("Music")->AddComponent<platform::AudioSource>();
  // About a second and a half has been played by the last reading. Even taken as stereo at 44100
  // Hz the clip lasts four seconds, so the loop does not wrap time() back below the earlier
  // reading.
  source->SetClip(platform::SoundClip::FromSamples("tone", std::vector<int16_t>(44100 * 2 * 4, 1000)));
  source->SetLoop(true);
  Frame();
  source->Play();
  Tap(&rt->gameObject());
  ASSERT_EQ(clicks, 1);

  // Goes to the service directly, past the manager, which is here because it starts the services.
  platform::ads::VideoAds::LoadInterstitial();
  Seconds(1);
  platform::ads::VideoAds::ShowInterstitial();
  // One frame with the advert up before the sound's position is read, so that the hold is in force
  // by then.
  Frame();
  const float heard = source->time();
  Tap(&rt->gameObject());
  Seconds(1);
  EXPECT_EQ(clicks, 1) << "a tap on the advert does not reach the game";
  EXPECT_FLOAT_EQ(source->time(), heard) << "the sound holds while the advert is up";
  // With the second above this makes over 3.5 s on the screen, past the three seconds in which
  // there is no close button.
  Seconds(2.5f);
  Tap(house()->closeButton());
  Seconds(0.5f);
  EXPECT_GT(source->time(), heard) << "and goes on once it is closed";
  Tap(&rt->gameObject());
  // Four taps in all, two of them counted: the one before the advert and this last one. The tap on
  // the advert and the one that closed it leave no click behind.
  EXPECT_EQ(clicks, 2);
}

TEST_F(AdvertTest, WithoutAdvertDataTheCallersFinishAndNothingFreezes) {
  const std::string saved = platform::AssetRoot();
  const std::filesystem::path empty =
      std::filesystem::temp_directory_path() / ("ballspire-no-adverts-" + std::to_string(getpid()));
  std::filesystem::create_directories(empty);
  platform::SetAssetRoot(empty.string());
  // Without this, advert data cached from the real folder by an earlier test could still be found.
  // Root and cache must both be changed before MakeManager, since the services start in its first
  // frame.
  platform::Assets::ClearCache();
  OrvoAdvManager* adv = MakeManager();
  EXPECT_EQ(ORVO::Advertisement::OrvoAdvertisementDataHandler::advertisementData, nullptr);
  adv->RequestBannerSmall();
  Seconds(1);
  EXPECT_FALSE(adv->IsExistBanner()) << "the banner fails, so the title will ask again";
  auto* reward = platform::GameObject::Create("Reward")->AddComponent<RewardCaller>();
  auto* inter = platform::GameObject::Create("Inter")->AddComponent<InterstitialCaller>();
  // Both callers run side by side, and both must reach their end within two seconds of frames.
  ASSERT_GE(FramesUntil([&] { return reward->done() && inter->done(); }, 120), 0);
  EXPECT_FALSE(reward->rewarded);
  EXPECT_EQ(house()->interstitialsShown() + house()->rewardedShown(), 0);
  EXPECT_EQ(platform::Log::ErrorCount(), 0) << "a warning, not the error layer";
  platform::SetAssetRoot(saved);
  // Drops whatever was cached while the folder was empty, so later tests look in the restored root
  // afresh.
  platform::Assets::ClearCache();
  std::filesystem::remove_all(empty);
}

TEST_F(AdvertTest, AutoplayClosesTheAdvertsAsAPlayerWouldAndCountsThem) {
  MakeManager();
  Seconds(1);
  ShellAutoplayGroup::ShellAutoplay play(DT);
  for (int race = 0; race < 2; ++race) {
    // A new caller for each race, since one that has reached step 3 does nothing more. The second
    // race shows that an interstitial can be loaded and shown again after one was closed.
    auto* caller = platform::GameObject::Create("Race")->AddComponent<InterstitialCaller>();
    ASSERT_TRUE(play.RunUntil([&] { return caller->done(); }, 60 * 10)) << "race " << race;
  }
  EXPECT_EQ(play.interstitialsSeen(), 2);
  auto* offer = platform::GameObject::Create("Offer")->AddComponent<RewardCaller>();
  ASSERT_TRUE(play.RunUntil([&] { return offer->done(); }, 60 * 20));
  EXPECT_TRUE(offer->rewarded) << "it waits for the reward before closing";
  EXPECT_EQ(play.rewardedSeen(), 1);
}

}  // namespace
}  // namespace adverttest
