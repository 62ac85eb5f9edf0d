#pragma once
// The development scene's script ("AdvertisementDemo"): starts the advert wrapper exactly as the
// advert manager does, and offers buttons for a standard or medium-rectangle banner at the top of
// the screen, taking it down, a rewarded video, and loading and showing an interstitial (and one
// that changes how the house adverts answer). Every banner and video event it can receive becomes
// one line of the log: its name, and the reward's amount and name or the error's code and
// description where the event has them.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/core/Core.h"
#include "services/BannerType.h"
#include "services/OrvoBannerView.h"

namespace platform {
class Text;
}

namespace ORVO::Development {

class OrvoAdvertisementDemoScript : public platform::Component {
 public:
  static constexpr size_t LOG_LINES = 11;  // shown on the screen

  // Scene data: the log's label and the status line's.
  void SetSceneData(platform::Text* textLog, platform::Text* textStatus);

  void OnClickRequestBanner();
  void OnClickRequestRectangle();
  void OnClickDestroyBanner();
  void OnClickShowRewardedVideo();
  void OnClickLoadInterstitial();
  void OnClickShowInterstitial();
  void OnClickChangeFill();

  // One line of the log (also to the engine's log).
  void WriteLog(const std::string& line);
  // Every line written so far.
  const std::vector<std::string>& lines() const { return _all; }

 protected:
  void OnStart() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  void RequestBanner(Advertisement::BannerType type);
  void ListenToVideo();
  std::string Status() const;

  platform::Ref<platform::Text> _textLog, _textStatus;
  std::unique_ptr<Advertisement::Banner::OrvoBannerView> _bannerView;
  platform::ads::AdRequest _adRequest;
  std::deque<std::string> _shown;
  std::vector<std::string> _all;
  std::vector<std::function<void()>> _removers;  // take our handlers off the video service's events
  int _fillTurn = 0;
};

}  // namespace ORVO::Development
