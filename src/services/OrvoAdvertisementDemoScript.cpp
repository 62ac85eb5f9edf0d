/*
 * Drives the wrapper's banner and video calls from buttons and turns what the service reports into
 * log lines. OnStart initialises both services and hooks a handler to the video events; from then
 * on button presses go out through OrvoVideoHandler or a banner view, and answers come back
 * through Note into WriteLog. The video events are static and outlive this component, so a remover
 * is stored for every handler added to them and OnDestroyed runs them all. The banner's handlers
 * sit on the view instead, which this script owns and replaces with each request. OnTick
 * separately keeps the status label up to date.
 */
#include "services/OrvoAdvertisementDemoScript.h"

#include "platform/ads/HouseAdNetwork.h"
#include "platform/ads/VideoAdEvents.h"
#include "platform/ui/Text.h"
#include "services/AdvertisementUtility.h"
#include "services/OrvoAdvertisementDataHandler.h"
#include "services/OrvoBannerHandler.h"
#include "services/OrvoInterstitialCallBack.h"
#include "services/OrvoRewardCallBack.h"
#include "services/OrvoVideoHandler.h"

namespace ORVO::Development {

using namespace platform::ads;
using Advertisement::BannerType;
using Advertisement::OrvoAdvertisementDataHandler;
using Advertisement::Banner::OrvoBannerHandler;
using Advertisement::Banner::OrvoBannerView;
using Advertisement::Video::OrvoInterstitialCallBack;
using Advertisement::Video::OrvoRewardCallBack;
using Advertisement::Video::OrvoVideoHandler;

namespace {

using Self = platform::Ref<OrvoAdvertisementDemoScript>;

// The formatters below build the detail part of a log line. An amount of 5 named coins gives
// "amount 5, name coins".
std::string Reward(const AdPlacement& p) {
  return "amount " + std::to_string(p.rewardAmount) + ", name " + p.rewardName;
}
std::string Failure(const AdError& e) { return "code " + std::to_string(e.code) + ", " + e.description; }
std::string Instance(const std::string& id) { return "instance " + id; }
std::string Available(bool available) { return available ? "available" : "not available"; }

// Notes a handler so it can be taken off the event again.
template <class Event>
void Keep(std::vector<std::function<void()>>& removers, Event& event, int id) {
  // The event is captured by reference, so it must outlive the remover, as the static video events
  // do. The id is copied, and it belongs to this event alone: the event given to Keep must be the
  // one the setter beside it adds to.
  removers.push_back([&event, id] { event.RemoveListener(id); });
}

// Handlers hold a Ref instead of a bare this pointer, so an event that arrives when the Ref no
// longer yields a script is dropped here. With an empty detail the line is just the event's name;
// otherwise the two are joined, as in "OnRewardedVideoAdRewardedEvent: amount 5, name coins".
void Note(const Self& self, const char* event, const std::string& detail) {
  if (OrvoAdvertisementDemoScript* s = self.get())
    s->WriteLog(std::string(event) + (detail.empty() ? "" : ": " + detail));
}

}  // namespace

// Both labels are kept as Refs and tested at each use, so the script also runs without them: lines
// still reach the engine's log and lines().
void OrvoAdvertisementDemoScript::SetSceneData(platform::Text* textLog, platform::Text* textStatus) {
  _textLog = textLog;
  _textStatus = textStatus;
}

// BannerInit has to come first, because it is what reads the advert data through LoadAppToken. The
// check of advertisementData further down and the later GetBannerId calls depend on that read.
void OrvoAdvertisementDemoScript::OnStart() {
  // The same start as the advert manager's.
  OrvoBannerHandler::BannerInit();
  // Built once and reused by every banner request. The device names and keywords here, and the
  // user id below, repeat the constants in OrvoAdvManager, so a change there must be made here too
  // if the two starts are to stay alike.
  _adRequest = AdRequest::Builder()
                   .AddTestDevice("TestDevice1")
                   .AddTestDevice("TestDevice2")
                   .SetBirthday(platform::DateTime(1980, 1, 1))
                   .SetGender(Gender::Male)
                   .AddKeyword("game")
                   .AddKeyword("etc")
                   .Build();
  OrvoVideoHandler::SetClientSideCallbacks(true);
  OrvoVideoHandler::SetUserId("userid");
  OrvoVideoHandler::VideoInit();
  ListenToVideo();
  // A null record at this point means the read failed. The script carries on regardless, and the
  // buttons stay usable.
  WriteLog(std::string("advert data ") +
           (OrvoAdvertisementDataHandler::advertisementData ? "read" : "missing: adverts are off"));
  WriteLog("test device " + Advertisement::Utility::AdvertisementUtility::TestDeviceIdCratetor());
}

// Runs once, from OnStart. A second call would add a second set of handlers, and each event would
// then be logged twice. In each statement the setter adds the handler and returns its id, which
// Keep pairs with the event for removal.
void OrvoAdvertisementDemoScript::ListenToVideo() {
  // Copied into each closure below, so no handler depends on this local or on a bare pointer to
  // the script.
  Self self(this);
  Keep(_removers, VideoAdEvents::onRewardedVideoAdOpenedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdOpenedEvent(
           [self]() { Note(self, "OnRewardedVideoAdOpenedEvent", ""); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdClosedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdClosedEvent(
           [self]() { Note(self, "OnRewardedVideoAdClosedEvent", ""); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAvailabilityChangedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAvailabilityChangedEvent(
           [self](bool available) { Note(self, "OnRewardedVideoAvailabilityChangedEvent", Available(available)); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdStartedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdStartedEvent(
           [self]() { Note(self, "OnRewardedVideoAdStartedEvent", ""); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdEndedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdEndedEvent([self]() { Note(self, "OnRewardedVideoAdEndedEvent", ""); }));
  // Reward and click events carry a placement, so their lines show the amount and name; a failed
  // show carries an error and shows its code and description instead.
  Keep(_removers, VideoAdEvents::onRewardedVideoAdRewardedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdRewardedEvent(
           [self](const AdPlacement& p) { Note(self, "OnRewardedVideoAdRewardedEvent", Reward(p)); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdShowFailedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdShowFailedEvent(
           [self](const AdError& e) { Note(self, "OnRewardedVideoAdShowFailedEvent", Failure(e)); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdClickedEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdClickedEvent(
           [self](const AdPlacement& p) { Note(self, "OnRewardedVideoAdClickedEvent", Reward(p)); }));
  // The DemandOnly events pass an instance id first, so their lines begin with it, for example
  // "instance 7, available" as the detail of an availability change.
  Keep(_removers, VideoAdEvents::onRewardedVideoAdOpenedDemandOnlyEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdOpenedDemandOnlyEvent(
           [self](const std::string& id) { Note(self, "OnRewardedVideoAdOpenedDemandOnlyEvent", Instance(id)); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdClosedDemandOnlyEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdClosedDemandOnlyEvent(
           [self](const std::string& id) { Note(self, "OnRewardedVideoAdClosedDemandOnlyEvent", Instance(id)); }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAvailabilityChangedDemandOnlyEvent,
       OrvoRewardCallBack::SetonRewardedVideoAvailabilityChangedDemandOnlyEvent([self](const std::string& id,
                                                                                       bool available) {
         Note(self, "OnRewardedVideoAvailabilityChangedDemandOnlyEvent", Instance(id) + ", " + Available(available));
       }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdRewardedDemandOnlyEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdRewardedDemandOnlyEvent(
           [self](const std::string& id, const AdPlacement& p) {
             Note(self, "OnRewardedVideoAdRewardedDemandOnlyEvent", Instance(id) + ", " + Reward(p));
           }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdShowFailedDemandOnlyEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdShowFailedDemandOnlyEvent(
           [self](const std::string& id, const AdError& e) {
             Note(self, "OnRewardedVideoAdShowFailedDemandOnlyEvent", Instance(id) + ", " + Failure(e));
           }));
  Keep(_removers, VideoAdEvents::onRewardedVideoAdClickedDemandOnlyEvent,
       OrvoRewardCallBack::SetOnRewardedVideoAdClickedDemandOnlyEvent(
           [self](const std::string& id, const AdPlacement& p) {
             Note(self, "OnRewardedVideoAdClickedDemandOnlyEvent", Instance(id) + ", " + Reward(p));
           }));
  // From here on the handlers go through OrvoInterstitialCallBack, but the pairing rule is the
  // same: the event named first must match the setter.
  Keep(_removers, VideoAdEvents::onInterstitialAdReadyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdReadyEvent(
           [self]() { Note(self, "OnInterstitialAdReadyEvent", ""); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdLoadFailedEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdLoadFailedEvent(
           [self](const AdError& e) { Note(self, "OnInterstitialAdLoadFailedEvent", Failure(e)); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdShowSucceededEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdShowSucceededEvent(
           [self]() { Note(self, "OnInterstitialAdShowSucceededEvent", ""); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdShowFailedEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdShowFailedEvent(
           [self](const AdError& e) { Note(self, "OnInterstitialAdShowFailedEvent", Failure(e)); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdClickedEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdClickedEvent(
           [self]() { Note(self, "OnInterstitialAdClickedEvent", ""); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdOpenedEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdOpenedEvent(
           [self]() { Note(self, "OnInterstitialAdOpenedEvent", ""); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdClosedEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdClosedEvent(
           [self]() { Note(self, "OnInterstitialAdClosedEvent", ""); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdReadyDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdReadyDemandOnlyEvent(
           [self](const std::string& id) { Note(self, "OnInterstitialAdReadyDemandOnlyEvent", Instance(id)); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdLoadFailedDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdLoadFailedDemandOnlyEvent(
           [self](const std::string& id, const AdError& e) {
             Note(self, "OnInterstitialAdLoadFailedDemandOnlyEvent", Instance(id) + ", " + Failure(e));
           }));
  Keep(_removers, VideoAdEvents::onInterstitialAdShowSucceededDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdShowSucceededDemandOnlyEvent([self](const std::string& id) {
         Note(self, "OnInterstitialAdShowSucceededDemandOnlyEvent", Instance(id));
       }));
  Keep(_removers, VideoAdEvents::onInterstitialAdShowFailedDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdShowFailedDemandOnlyEvent(
           [self](const std::string& id, const AdError& e) {
             Note(self, "OnInterstitialAdShowFailedDemandOnlyEvent", Instance(id) + ", " + Failure(e));
           }));
  Keep(_removers, VideoAdEvents::onInterstitialAdClickedDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdClickedDemandOnlyEvent(
           [self](const std::string& id) { Note(self, "OnInterstitialAdClickedDemandOnlyEvent", Instance(id)); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdOpenedDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdOpenedDemandOnlyEvent(
           [self](const std::string& id) { Note(self, "OnInterstitialAdOpenedDemandOnlyEvent", Instance(id)); }));
  Keep(_removers, VideoAdEvents::onInterstitialAdClosedDemandOnlyEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdClosedDemandOnlyEvent(
           [self](const std::string& id) { Note(self, "OnInterstitialAdClosedDemandOnlyEvent", Instance(id)); }));
  // This event passes no placement, so unlike the rewarded video's there is no amount or name to
  // log.
  Keep(_removers, VideoAdEvents::onInterstitialAdRewardedEvent,
       OrvoInterstitialCallBack::SetOnInterstitialAdRewardedEvent(
           [self]() { Note(self, "OnInterstitialAdRewardedEvent", ""); }));
}

void OrvoAdvertisementDemoScript::OnDestroyed() {
  // The video events are static, so handlers left on them would stay there after the component is
  // gone.
  for (auto& remove : _removers) remove();
  // Emptied so that running this method again would not remove the same ids twice.
  _removers.clear();
  // The script is the view's only owner, so this destroys any banner still held, along with the
  // handlers added to it.
  _bannerView.reset();
}

// The status is rebuilt on every tick because readiness can change without any button press, but
// the label is set only when the text differs.
void OrvoAdvertisementDemoScript::OnTick() {
  if (platform::Text* t = _textStatus.get()) {
    std::string s = Status();
    if (t->text() != s) t->SetText(s);
  }
}

std::string OrvoAdvertisementDemoScript::Status() const {
  std::string s = std::string("video ") + (OrvoVideoHandler::IsRewardReady() ? "ready" : "not ready") +
                  "   interstitial " + (OrvoVideoHandler::IsInterstitialReady() ? "ready" : "not loaded");
  // Current() is null when the house network is not in use; the status then stays a single line,
  // such as "video ready   interstitial not loaded".
  if (HouseAdNetwork* house = HouseAdNetwork::Current()) s += "\nhouse adverts answer: " + house->fill().ToString();
  return s;
}

// Each line goes to three places: the engine's log, the full history behind lines(), which is
// never trimmed, and the short list shown on screen.
void OrvoAdvertisementDemoScript::WriteLog(const std::string& line) {
  platform::Log::Info("AdvertisementDemo: " + line);
  _all.push_back(line);
  // The new line is added before trimming, so the twelfth line pushes out the first and eleven
  // remain.
  _shown.push_back(line);
  while (_shown.size() > LOG_LINES) _shown.pop_front();
  if (platform::Text* t = _textLog.get()) {
    std::string text;
    // The line break goes in front of every line but the first, so the label neither starts nor
    // ends with a blank row.
    for (const std::string& l : _shown) text += (text.empty() ? "" : "\n") + l;
    t->SetText(text);
  }
}

// Shared by both banner buttons, so asking for one size replaces a banner of the other.
void OrvoAdvertisementDemoScript::RequestBanner(BannerType type) {
  // The old view must go before the new one is made. Assignment alone would construct the new view
  // first, and two would exist for a moment.
  _bannerView.reset();
  const bool rect = type == BannerType::RECTANGLE;
  // Without advert data there is no unit, and the view is made with an empty identifier instead of
  // the request being skipped.
  _bannerView = std::make_unique<OrvoBannerView>(OrvoAdvertisementDataHandler::GetBannerId(type).value_or(""),
                                                 rect ? AdSize::MediumRectangle : AdSize::Banner, AdPosition::Top);
  Self self(this);
  // Handlers are added before LoadAd, so an answer given during that call is still logged. They
  // need no entry in _removers, since they go away with the view.
  _bannerView->OnAdLoaded.AddListener([self](BannerView*) { Note(self, "HandleAdLoaded", ""); });
  _bannerView->OnAdFailedToLoad.AddListener([self](BannerView*, const AdFailedToLoadEventArgs& args) {
    Note(self, "HandleAdFailedToLoad", Failure(args.error));
  });
  _bannerView->OnAdOpening.AddListener([self](BannerView*) { Note(self, "HandleAdOpened", ""); });
  _bannerView->OnAdClosed.AddListener([self](BannerView*) { Note(self, "HandleAdClosed", ""); });
  _bannerView->OnAdLeavingApplication.AddListener([self](BannerView*) { Note(self, "HandleAdLeftApplication", ""); });
  _bannerView->LoadAd(_adRequest);
  // Written after LoadAd has returned, so any event raised inside that call appears above this
  // line in the log.
  WriteLog(rect ? "request medium rectangle" : "request banner");
}

void OrvoAdvertisementDemoScript::OnClickRequestBanner() { RequestBanner(BannerType::BANNER); }
void OrvoAdvertisementDemoScript::OnClickRequestRectangle() { RequestBanner(BannerType::RECTANGLE); }

void OrvoAdvertisementDemoScript::OnClickDestroyBanner() {
  // Logged before the reset, because the wording depends on whether a view is still held.
  WriteLog(_bannerView ? "destroy banner" : "no banner to destroy");
  _bannerView.reset();
}

void OrvoAdvertisementDemoScript::OnClickShowRewardedVideo() {
  // When nothing is ready, the press only leaves a log line and ShowReward is not called.
  if (!OrvoVideoHandler::IsRewardReady()) {
    WriteLog("no rewarded video is ready");
    return;
  }
  WriteLog("show rewarded video");
  OrvoVideoHandler::ShowReward();
}

// Only starts the load; the result shows up later as a ready or load-failed line and in the status
// label.
void OrvoAdvertisementDemoScript::OnClickLoadInterstitial() {
  WriteLog("load interstitial");
  OrvoVideoHandler::LoadInterstitial();
}

// Has no readiness check, unlike the rewarded video: the show is requested whether or not an
// interstitial is loaded, and the event handlers log what comes of it.
void OrvoAdvertisementDemoScript::OnClickShowInterstitial() {
  WriteLog("show interstitial");
  OrvoVideoHandler::ShowInterstitial();
}

// Steps the house network to its next kind of answer. Without that network the press is logged and
// the turn does not move.
void OrvoAdvertisementDemoScript::OnClickChangeFill() {
  HouseAdNetwork* house = HouseAdNetwork::Current();
  if (!house) {
    WriteLog("the adverts are not the house ones");
    return;
  }
  static constexpr HouseAdAnswer ORDER[] = {HouseAdAnswer::Fill, HouseAdAnswer::NoFill, HouseAdAnswer::LoadFail,
                                            HouseAdAnswer::ShowFail};
  // The turn starts at 0 and is advanced before use, so the first press selects NoFill, then come
  // LoadFail and ShowFail, and the fourth wraps round to Fill: (3 + 1) % 4 = 0. The 4 must equal
  // the number of entries in ORDER.
  _fillTurn = (_fillTurn + 1) % 4;
  house->SetFill(HouseAdFill::All(ORDER[_fillTurn]));
  WriteLog(std::string("house adverts now answer ") + HouseAdAnswerName(ORDER[_fillTurn]));
}

}  // namespace ORVO::Development
