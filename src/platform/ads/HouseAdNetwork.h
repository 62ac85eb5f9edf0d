#pragma once
// The game's own adverts: banners, interstitials and rewarded "videos" that promote Ballspire's
// towers and skins, drawn in the game's window from packaged pictures. Nothing is fetched and
// nothing is tracked. It behaves as a network would: loads finish on a later frame, a rewarded
// video is fetched by itself once the service is initialised and again after each showing, and
// the setting "houseAds" (HouseAdFill) makes it answer no fill, a failed load or a failed show.
//
// While an interstitial or a rewarded spot is up, the game is held behind it: game time stands
// (Time::SetHeld) and every sound holds (Audio::SetHeld), so a race or the title waits, and the
// advert's full-screen canvas takes every tap. The advert itself runs on unscaled time.
//   interstitial: the close button appears after INTERSTITIAL_CLOSE_DELAY seconds
//   rewarded:     a REWARDED_LENGTH-second animated spot with a countdown; the reward is paid
//                 only when it has played to its end; the close button is there throughout
//                 (closing early pays nothing)
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/HouseAdFill.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

namespace platform::ads {

class HouseAdScreen;

class HouseAdNetwork : public AdNetwork {
 public:
  static constexpr float LOAD_SECONDS = 0.5f;              // unscaled, from request to answer
  static constexpr float INTERSTITIAL_CLOSE_DELAY = 3.0f;  // s before the close button shows
  static constexpr float REWARDED_LENGTH = 15.0f;          // s of the rewarded spot
  static constexpr float REWARDED_RETRY_SECONDS = 10.0f;   // a failed fetch tries again after this
  static constexpr const char* DEFAULT_PLACEMENT = "DefaultRewardedVideo";
  static constexpr const char* CLOSE_BUTTON_NAME = "HouseAdClose";

  // The installed network when it is the house one, else nullptr (for tests and tools).
  static HouseAdNetwork* Current();

  HouseAdNetwork();
  ~HouseAdNetwork() override;

  // AdNetwork.
  void InitializeBanners(const std::string& appId) override;
  void CreateBanner(int banner, const std::string& unitId, AdSize size, AdPosition position, bool atPoint, float x,
                    float y) override;
  void LoadBanner(int banner, const AdRequest& request) override;
  void SetBannerVisible(int banner, bool visible) override;
  void DestroyBanner(int banner) override;
  void InitVideo(const std::string& appKey, const std::vector<std::string>& adUnits) override;
  void SetUserId(const std::string& userId) override { _userId = userId; }
  void SetClientSideCallbacks(bool clientSide) override { _clientSide = clientSide; }
  void SetConsent(bool consent) override { _consent = consent; }
  bool IsRewardedVideoAvailable(const std::string& instanceId) override;
  void ShowRewardedVideo(const std::string& placementName, const std::string& instanceId) override;
  AdPlacement GetPlacementInfo(const std::string& placementName) override;
  bool IsRewardedVideoPlacementCapped(const std::string&) override { return false; }
  void LoadInterstitial(const std::string& instanceId) override;
  bool IsInterstitialReady(const std::string& instanceId) override;
  void ShowInterstitial(const std::string& placementName, const std::string& instanceId) override;
  bool IsInterstitialPlacementCapped(const std::string&) override { return false; }
  void OnApplicationPause(bool paused) override { _appPausedBySdk = paused; }

  // How the service answers from now on. A rewarded video already fetched is dropped and fetched
  // again under the new answer; loaded interstitials and banners stay.
  void SetFill(const HouseAdFill& fill);
  const HouseAdFill& fill() const { return _fill; }

  // What is on the screen over the game.
  enum class Showing { None, Interstitial, Rewarded };
  Showing showing() const { return _show ? _show->kind : Showing::None; }
  // The showing advert's close button, when it can be pressed.
  GameObject* closeButton() const;
  // Seconds the showing advert has been up (unscaled, standing while the app is in the background).
  float showSeconds() const { return _show ? _show->elapsed : 0.0f; }
  // Whether the rewarded spot on the screen has played to its end.
  bool rewardEarned() const { return _show && _show->earned; }
  // Full-screen adverts that reached the screen since the network was made (or reset).
  int interstitialsShown() const { return _interstitialsShown; }
  int rewardedShown() const { return _rewardedShown; }
  // Banners on the screen now (loaded, visible, not destroyed).
  int bannersShown() const;
  // The settings the game gave (for the demo and tests).
  bool bannersInitialised() const { return !_bannerAppId.empty(); }
  bool videoInitialised() const { return !_appKey.empty(); }
  const std::string& userId() const { return _userId; }
  bool clientSideCallbacks() const { return _clientSide; }
  bool consent() const { return _consent; }
  const AdRequest* lastBannerRequest() const { return _lastRequest ? &*_lastRequest : nullptr; }

  // Closes the showing advert as its close button would (tools; the button calls it too).
  void Close();
  // The player tapped the full-screen advert itself, or banner `banner`.
  void Click();
  void BannerClicked(int banner);
  // Forgets everything (as a fresh network) and lets go of the game; tests between cases.
  void Reset();

 private:
  struct BannerSlot {
    std::string unitId;
    AdSize size = AdSize::Banner;
    AdPosition position = AdPosition::Bottom;
    bool atPoint = false;
    float x = 0, y = 0;
    bool visible = true;
    bool loaded = false;
    int creative = 0;
  };
  struct RewardedSlot {
    bool available = false;
    bool fetching = false;
    bool reported = false;  // availability was reported at least once
  };
  enum class InterstitialState { Empty, Loading, Ready, Failed };
  struct ShowState {
    Showing kind = Showing::None;
    std::string instanceId;
    AdPlacement placement;
    float elapsed = 0;
    bool earned = false;
    int creative = 0;
  };
  struct Timer {
    float left;  // unscaled seconds
    std::function<void()> fn;
  };

  void EnsureHooked();
  void Tick(float unscaledSeconds);
  void After(float seconds, std::function<void()> fn);
  void FetchRewarded(const std::string& instanceId, float delay);
  void SetAvailable(const std::string& instanceId, bool available);
  // Whether a show may start (the service is up, nothing else is on the screen); if not, the
  // show-failed event is on its way.
  bool CanShow(Showing kind, const std::string& instanceId);
  void FailShow(Showing kind, const std::string& instanceId, int code, const char* why);
  void StartShow(Showing kind, const std::string& instanceId, const AdPlacement& placement);
  void EndShow();
  void HoldGame(bool hold);
  void RefreshBannerView(int banner);

  HouseAdFill _fill;
  std::string _bannerAppId, _appKey, _userId;
  bool _clientSide = false, _consent = false, _appPausedBySdk = false;
  std::map<int, BannerSlot> _banners;
  std::map<std::string, RewardedSlot> _rewarded;
  std::map<std::string, InterstitialState> _interstitials;
  std::unique_ptr<ShowState> _show;
  std::vector<Timer> _timers;
  std::unique_ptr<HouseAdScreen> _screen;
  std::optional<AdRequest> _lastRequest;
  int _interstitialsShown = 0, _rewardedShown = 0;
  int _creativeTurn = 0;
  bool _hooked = false;  // our Tick is in the engine's advert slot
  bool _holding = false;
  long long _generation = 0;  // bumped by Reset: timers of an older world do nothing
};

}  // namespace platform::ads
