#pragma once
// The banner advert service as the game sees it: initialise it once with the app's identifier,
// then make banner views, load them with a request and listen to their events. A view is drawn
// over the game by the advert network once it has loaded; destroying it takes it away.
#include <string>

#include "platform/ads/AdTypes.h"

namespace platform::ads {

class BannerAds {
 public:
  // The app's identifier issued by the banner service; loads before it (or with "") fail.
  static void Initialize(const std::string& appId);
};

class BannerView {
 public:
  enum class Event { Loaded, FailedToLoad, Opening, Closed, LeavingApplication };

  BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
  // x, y: points from the screen's top-left corner to the banner's.
  BannerView(const std::string& adUnitId, AdSize size, int x, int y);
  virtual ~BannerView();  // destroys the banner
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Asks for an advert; OnAdLoaded or OnAdFailedToLoad follows on a later frame.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Takes the banner off the screen for good; later calls on it do nothing.
  void Destroy();
  bool destroyed() const { return _destroyed; }
  int id() const { return _id; }

  AdEvent<BannerView*> OnAdLoaded;
  AdEvent<BannerView*, const AdFailedToLoadEventArgs&> OnAdFailedToLoad;
  AdEvent<BannerView*> OnAdOpening;
  AdEvent<BannerView*> OnAdClosed;
  AdEvent<BannerView*> OnAdLeavingApplication;

  // The network reports an event of banner `id` (frame thread); ignored for banners gone.
  static void Raise(int id, Event event, const AdError& error = {});

 private:
  int _id;
  bool _destroyed = false;
};

}  // namespace platform::ads
