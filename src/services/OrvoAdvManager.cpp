// Home of FullTypeName<OrvoAdvManager>, with GCC 12's false -Wrestrict alarm (bug 105329)
// silenced for this file only.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "services/OrvoAdvManager.h"

#include "platform/ads/VideoAdEvents.h"
#include "services/OrvoAdvertisementDataHandler.h"
#include "services/OrvoBannerHandler.h"
#include "services/OrvoVideoHandler.h"

namespace OrvoAdvManagerGroup {

using namespace platform::ads;
using ORVO::Advertisement::BannerType;
using ORVO::Advertisement::OrvoAdvertisementDataHandler;
using ORVO::Advertisement::Banner::OrvoBannerHandler;
using ORVO::Advertisement::Banner::OrvoBannerView;
using ORVO::Advertisement::Video::OrvoVideoHandler;

// The numbers AddListener hands back, one for each event, kept so that OnDestroyed can remove
// exactly these listeners.
struct OrvoAdvManager::Listeners {
  int rewarded = 0, rewardClosed = 0, rewardShowFailed = 0, interLoadFailed = 0, interShowFailed = 0, interClosed = 0;
};

void OrvoAdvManager::OnCreate() { KeepUnique(); }

// Builds the advert request once; RequestBannerSmall reuses it for each banner, so it must not be
// called before this has run. The callback setting and the user id are given to the video handler
// ahead of VideoInit.
void OrvoAdvManager::OnStart() {
  OrvoBannerHandler::BannerInit();
  _adRequest = AdRequest::Builder()
                   .AddTestDevice(_testDevice1)
                   .AddTestDevice(_testDevice2)
                   .SetBirthday(platform::DateTime(1980, 1, 1))
                   .SetGender(Gender::Male)
                   .AddKeyword(_keyWord1)
                   .AddKeyword(_keyWord2)
                   .Build();
  OrvoVideoHandler::SetClientSideCallbacks(true);
  OrvoVideoHandler::SetUserId(_userId);
  OrvoVideoHandler::VideoInit();

  // The handlers hold a reference that reads empty once the manager is gone.
  platform::Ref<OrvoAdvManager> self(this);
  // Collected in a local first and stored in _listeners only when all six are registered.
  auto l = std::make_shared<Listeners>();
  l->rewarded = VideoAdEvents::onRewardedVideoAdRewardedEvent.AddListener([self](const AdPlacement& p) {
    if (OrvoAdvManager* m = self.get()) m->RewardedVideoAdRewardedEvent(p);
  });
  l->rewardClosed = VideoAdEvents::onRewardedVideoAdClosedEvent.AddListener([self] {
    if (OrvoAdvManager* m = self.get()) m->RewardedVideoAdClosedEvent();
  });
  l->rewardShowFailed = VideoAdEvents::onRewardedVideoAdShowFailedEvent.AddListener([self](const AdError& e) {
    if (OrvoAdvManager* m = self.get()) m->RewardedVideoAdShowFailedEvent(e);
  });
  l->interLoadFailed = VideoAdEvents::onInterstitialAdLoadFailedEvent.AddListener([self](const AdError& e) {
    if (OrvoAdvManager* m = self.get()) m->InterstitialAdLoadFailedEvent(e);
  });
  l->interShowFailed = VideoAdEvents::onInterstitialAdShowFailedEvent.AddListener([self](const AdError& e) {
    if (OrvoAdvManager* m = self.get()) m->InterstitialAdShowFailedEvent(e);
  });
  l->interClosed = VideoAdEvents::onInterstitialAdClosedEvent.AddListener([self] {
    if (OrvoAdvManager* m = self.get()) m->InterstitialAdClosedEvent();
  });
  _listeners = l;
}

// _listeners is empty if OnStart never ran, hence the check. The listeners go before the banner,
// and the base class does its own clean-up last.
void OrvoAdvManager::OnDestroyed() {
  if (_listeners) {
    VideoAdEvents::onRewardedVideoAdRewardedEvent.RemoveListener(_listeners->rewarded);
    VideoAdEvents::onRewardedVideoAdClosedEvent.RemoveListener(_listeners->rewardClosed);
    VideoAdEvents::onRewardedVideoAdShowFailedEvent.RemoveListener(_listeners->rewardShowFailed);
    VideoAdEvents::onInterstitialAdLoadFailedEvent.RemoveListener(_listeners->interLoadFailed);
    VideoAdEvents::onInterstitialAdShowFailedEvent.RemoveListener(_listeners->interShowFailed);
    VideoAdEvents::onInterstitialAdClosedEvent.RemoveListener(_listeners->interClosed);
    _listeners.reset();
  }
  _bannerView.reset();
  SingletonBehaviour::OnDestroyed();
}

// Replaces the current banner with a new one. The error flag is cleared first, so a failure of the
// previous banner does not count against this one.
void OrvoAdvManager::RequestBannerSmall() {
  _isBannerLoadError = false;
  // Needed as its own step: the assignment below builds the new view before it destroys the one
  // held, so without this both would exist for a moment.
  _bannerView.reset();  // takes the old banner off the screen
  _bannerView = std::make_unique<OrvoBannerView>(
      OrvoAdvertisementDataHandler::GetBannerId(BannerType::BANNER).value_or(""), AdSize::Banner, AdPosition::Bottom);
  platform::Ref<OrvoAdvManager> self(this);
  // Attached before LoadAd, so that a failure reported during the load is not missed.
  _bannerView->OnAdFailedToLoad.AddListener([self](BannerView* sender, const AdFailedToLoadEventArgs& args) {
    if (OrvoAdvManager* m = self.get()) m->HandleAdFailedToLoad(sender, args);
  });
  _bannerView->LoadAd(_adRequest);
}

// True from the request on, not only once the advert has loaded; it turns false when the load
// fails.
bool OrvoAdvManager::IsExistBanner() const { return !_isBannerLoadError && _bannerView != nullptr; }

// Two flags tell the outcome: one that the advert is over, the other that the reward was earned.
// With no video ready the end flag is set at once and the reward flag stays false, so code waiting
// for the end carries on without a reward.
void OrvoAdvManager::ShowRewardedVideo() {
  _isRewardAdGetReward = false;
  if (OrvoVideoHandler::IsRewardReady()) {
    OrvoVideoHandler::ShowReward();
    _isRewardAdEnd = false;
  } else {
    _isRewardAdEnd = true;
  }
}

// Forgets the failure of an earlier load, which would otherwise make IsInterstitialReady answer
// true at once.
void OrvoAdvManager::LoadInterstitial() {
  _isInterAdGetFaild = false;
  OrvoVideoHandler::LoadInterstitial();
}

// A failed load also counts as ready, meaning there is nothing left to wait for. Code that polls
// this and then calls ShowInterstitial gets through either way: after a failure that call shows
// nothing and marks the advert as ended.
bool OrvoAdvManager::IsInterstitialReady() const {
  return _isInterAdGetFaild || OrvoVideoHandler::IsInterstitialReady();
}

void OrvoAdvManager::ShowInterstitial() {
  if (_isInterAdGetFaild || !OrvoVideoHandler::IsInterstitialReady()) {
    _isInterAdEnd = true;
    return;
  }
  OrvoVideoHandler::ShowInterstitial();
  _isInterAdEnd = false;
}

// The failed view is kept; IsExistBanner reports it as absent through the flag until the next
// RequestBannerSmall.
void OrvoAdvManager::HandleAdFailedToLoad(BannerView* /*sender*/, const AdFailedToLoadEventArgs& /*args*/) {
  _isBannerLoadError = true;
}
// Only this event grants the reward; closing the video sets the end flag alone, so an advert
// closed early ends without one.
void OrvoAdvManager::RewardedVideoAdRewardedEvent(const AdPlacement& /*ssp*/) { _isRewardAdGetReward = true; }
void OrvoAdvManager::RewardedVideoAdClosedEvent() { _isRewardAdEnd = true; }
// A video that could not be shown counts as ended, so that nobody waits for a close that will not
// come.
void OrvoAdvManager::RewardedVideoAdShowFailedEvent(const AdError& /*error*/) { _isRewardAdEnd = true; }
// Marks the load as failed, not the advert as ended; the end flag follows when ShowInterstitial is
// called.
void OrvoAdvManager::InterstitialAdLoadFailedEvent(const AdError& /*error*/) { _isInterAdGetFaild = true; }
void OrvoAdvManager::InterstitialAdShowFailedEvent(const AdError& /*error*/) { _isInterAdEnd = true; }
void OrvoAdvManager::InterstitialAdClosedEvent() { _isInterAdEnd = true; }

}  // namespace OrvoAdvManagerGroup

template std::string CommonSceneGroup::FullTypeName<OrvoAdvManagerGroup::OrvoAdvManager>();
