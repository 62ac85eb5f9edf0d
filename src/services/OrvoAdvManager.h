#pragma once
// The game's advert manager: one persistent instance that the title, the race and the skin
// collection call. Each advert is started by one call, and its outcome is then polled through the
// flags below once per frame; the service's events only set those flags.
//
// Caller protocols:
//   banner        whenever the title shows: if (!IsExistBanner()) RequestBannerSmall();
//   rewarded      ShowRewardedVideo() once; each frame until isRewardAdEnd(); then grant the
//                 reward if isRewardAdGetReward() (no video available ends at once, no reward)
//   interstitial  after the connection check: LoadInterstitial(); each frame until
//                 IsInterstitialReady(); ShowInterstitial() once; each frame until isInterAdEnd()
//                 (a failed load reads as ready and its show ends at once)
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "services/OrvoBannerView.h"
#include "shell/SingletonBehaviour.h"

namespace OrvoAdvManagerGroup {

class OrvoAdvManager : public CommonSceneGroup::SingletonBehaviour<OrvoAdvManager> {
 public:
  void RequestBannerSmall();
  bool IsExistBanner() const;
  void ShowRewardedVideo();
  void LoadInterstitial();
  bool IsInterstitialReady() const;
  void ShowInterstitial();

  bool isRewardAdEnd() const { return _isRewardAdEnd; }
  bool isRewardAdGetReward() const { return _isRewardAdGetReward; }
  bool isInterAdEnd() const { return _isInterAdEnd; }

  // The service's events.
  void HandleAdFailedToLoad(platform::ads::BannerView* sender, const platform::ads::AdFailedToLoadEventArgs& args);
  void RewardedVideoAdRewardedEvent(const platform::ads::AdPlacement& ssp);
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdShowFailedEvent(const platform::ads::AdError& error);
  void InterstitialAdLoadFailedEvent(const platform::ads::AdError& error);
  void InterstitialAdShowFailedEvent(const platform::ads::AdError& error);
  void InterstitialAdClosedEvent();

  // The request every banner load carries (built before the first frame).
  const platform::ads::AdRequest& adRequest() const { return _adRequest; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  std::unique_ptr<ORVO::Advertisement::Banner::OrvoBannerView> _bannerView;
  platform::ads::AdRequest _adRequest;
  static constexpr const char* _testDevice1 = "TestDevice1";
  static constexpr const char* _testDevice2 = "TestDevice2";
  static constexpr const char* _keyWord1 = "game";
  static constexpr const char* _keyWord2 = "etc";
  static constexpr const char* _userId = "userid";
  bool _isBannerLoadError = false;
  bool _isRewardAdEnd = false;
  bool _isRewardAdGetReward = false;
  bool _isInterAdEnd = false;
  bool _isInterAdGetFaild = false;
  // The handlers added to the video service's events, removed again when the manager goes.
  struct Listeners;
  std::shared_ptr<Listeners> _listeners;
};

}  // namespace OrvoAdvManagerGroup

// Made once in OrvoAdvManager.cpp (GCC 12's false -Wrestrict alarm, see VibrationManager.h).
extern template std::string CommonSceneGroup::FullTypeName<OrvoAdvManagerGroup::OrvoAdvManager>();
