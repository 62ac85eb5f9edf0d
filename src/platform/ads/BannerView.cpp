/*
 * Gives each banner object a number and passes its calls, under that number, to whichever advert
 * network is installed at the time. The network answers with the number alone, and Raise finds the
 * object in a process-wide map before calling its handlers. Both constructors enter the map before
 * telling the network, so an event can already find its view.
 */
#include "platform/ads/BannerView.h"

#include <unordered_map>

#include "platform/ads/AdNetwork.h"

namespace platform::ads {
namespace {

struct Registry {
  std::unordered_map<int, BannerView*> views;
  // Numbers only go up, so a late event for a deleted view cannot reach a newer one.
  int next = 1;
};
Registry& Views() {
  static Registry* r = new Registry();  // never freed: views may be destroyed during exit
  return *r;
}

}  // namespace

void BannerAds::Initialize(const std::string& appId) { CurrentAdNetwork().InitializeBanners(appId); }

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position) : _id(Views().next++) {
  Views().views[_id] = this;
  CurrentAdNetwork().CreateBanner(_id, adUnitId, size, position, false, 0, 0);
}

BannerView::BannerView(const std::string& adUnitId, AdSize size, int x, int y) : _id(Views().next++) {
  Views().views[_id] = this;
  CurrentAdNetwork().CreateBanner(_id, adUnitId, size, AdPosition::TopLeft, true, static_cast<float>(x),
                                  static_cast<float>(y));
}

BannerView::~BannerView() {
  Destroy();
  Views().views.erase(_id);
}

void BannerView::LoadAd(const AdRequest& request) {
  if (!_destroyed) CurrentAdNetwork().LoadBanner(_id, request);
}

void BannerView::Show() {
  if (!_destroyed) CurrentAdNetwork().SetBannerVisible(_id, true);
}

void BannerView::Hide() {
  if (!_destroyed) CurrentAdNetwork().SetBannerVisible(_id, false);
}

void BannerView::Destroy() {
  if (_destroyed) return;
  _destroyed = true;
  CurrentAdNetwork().DestroyBanner(_id);
}

// The map entry outlives Destroy, so the flag is tested as well as the lookup; that drops a load
// that finishes after Destroy.
void BannerView::Raise(int id, Event event, const AdError& error) {
  auto it = Views().views.find(id);
  if (it == Views().views.end() || it->second->_destroyed) return;
  BannerView* v = it->second;
  switch (event) {
    case Event::Loaded: v->OnAdLoaded.Invoke(v); break;
    case Event::FailedToLoad: v->OnAdFailedToLoad.Invoke(v, AdFailedToLoadEventArgs{error}); break;
    case Event::Opening: v->OnAdOpening.Invoke(v); break;
    case Event::Closed: v->OnAdClosed.Invoke(v); break;
    case Event::LeavingApplication: v->OnAdLeavingApplication.Invoke(v); break;
  }
}

}  // namespace platform::ads
