#pragma once
// The advert network behind the banner and video faces (BannerView, VideoAds). The desktop game
// installs its own house adverts (HouseAdNetwork); a phone build puts a real network's SDK behind
// the same calls. Every call comes on the frame thread and returns at once; what happens later is
// reported through BannerView::Raise and VideoAdEvents::Queue, on the frame thread too.
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // Banner service. Banners are numbered by the face; a number is never used twice.
  virtual void InitializeBanners(const std::string& appId) = 0;
  // `x`, `y`: points from the screen's top-left corner, used when `atPoint` is true.
  virtual void CreateBanner(int banner, const std::string& unitId, AdSize size, AdPosition position, bool atPoint,
                            float x, float y) = 0;
  virtual void LoadBanner(int banner, const AdRequest& request) = 0;
  virtual void SetBannerVisible(int banner, bool visible) = 0;
  virtual void DestroyBanner(int banner) = 0;

  // Rewarded-video and interstitial service. `instanceId` "" is the mediated advert; any other
  // value a demand-only instance (its events are the DemandOnly ones).
  virtual void InitVideo(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  virtual void SetClientSideCallbacks(bool clientSide) = 0;
  virtual void SetConsent(bool consent) = 0;
  virtual bool IsRewardedVideoAvailable(const std::string& instanceId) = 0;
  virtual void ShowRewardedVideo(const std::string& placementName, const std::string& instanceId) = 0;
  virtual AdPlacement GetPlacementInfo(const std::string& placementName) = 0;
  virtual bool IsRewardedVideoPlacementCapped(const std::string& placementName) = 0;
  virtual void LoadInterstitial(const std::string& instanceId) = 0;
  virtual bool IsInterstitialReady(const std::string& instanceId) = 0;
  virtual void ShowInterstitial(const std::string& placementName, const std::string& instanceId) = 0;
  virtual bool IsInterstitialPlacementCapped(const std::string& placementName) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
};

// The installed network; the house adverts until something else is installed.
AdNetwork& CurrentAdNetwork();
// Replaces the network (null: a fresh house network). Banners of the old one are forgotten.
void InstallAdNetwork(std::unique_ptr<AdNetwork> network);

}  // namespace platform::ads
