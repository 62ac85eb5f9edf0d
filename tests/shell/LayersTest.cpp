/*
 * Checks the layers that lie over the game's scenes: how the mask and the web page's frame are
 * sized, and how the error, connection, save notice and web view layers appear and go away. The
 * size checks are plain calculations, while the rest run real scenes frame by frame on the
 * fixture's engine. LayersTest starts from a splash whose common scene has built the layers. The
 * connection and web view tests wait for Transition::IsEndClose before tapping, so that its mask
 * is out of the way.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <thread>

#include "ShellFixture.h"
#include "platform/settings/AppSettings.h"
#include "platform/web/WebViewWidget.h"
#include "shell/AdjustMask.h"
#include "shell/AdjustWebViewMargin.h"
#include "shell/ConnectionErrorLayer.h"
#include "shell/SaveNoticeLayer.h"
#include "shell/WebViewLayer.h"

using namespace platform;
using namespace shelltest;
using namespace CommonSceneGroup;

namespace {

TEST(AdjustTest, MaskCoversTheScreenInCanvasUnits) {
  struct Case {
    int w, h;
    float mw, mh;
  };
  // The canvas keeps at least 1080 x 1920 units and grows along the spare side, and the mask adds
  // 2 units each way. At 1920 x 1080 the height stays 1920 and the width is 1920 * 1920 / 1080 =
  // 3413.33, which gives 3415.33 x 1922.
  for (Case c : {Case{1080, 1920, 1082, 1922},
                 {1080, 2340, 1082, 2342},
                 {1536, 2048, 1442, 1922},
                 {720, 1280, 1082, 1922},
                 {1920, 1080, 3415.3333f, 1922}}) {
    Vec2 s = AdjustMask::AdjustMask::MaskSizeFor(c.w, c.h);
    EXPECT_NEAR(s.x, c.mw, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(s.y, c.mh, 0.01) << c.w << "x" << c.h;
  }
}

TEST(AdjustTest, WebViewMarginsAndFrame) {
  struct Case {
    int w, h, l, t, r, b;
  };
  // Margins scale from the 1080-wide case and are cut to whole pixels: at 720 wide, 80 becomes
  // 53.33 and then 53, while 480 becomes 320.
  for (Case c : {Case{1080, 1920, 80, 80, 80, 480}, {720, 1280, 53, 53, 53, 320}, {1440, 2560, 106, 106, 106, 640}}) {
    WebViewLayer::Margins m = WebViewLayer::MarginsFor(c.w, c.h);
    EXPECT_EQ((std::vector<int>{m.left, m.top, m.right, m.bottom}), (std::vector<int>{c.l, c.t, c.r, c.b}))
        << c.w << "x" << c.h;
  }
  // On the reference mask the frame is inset about 48 at the sides and top, 448 at the bottom.
  Vec2 mask(1082, 1922), size, pos;
  AdjustWebViewMarginGroup::AdjustWebViewMargin::FrameFor(mask, &size, &pos);
  // pos is the offset of the frame's centre from the mask's centre, with y pointing up, so the
  // vertical insets are measured from edges at plus and minus 961. The expected values mean a
  // frame about 1425.5 high, centred about 200 above the middle.
  float left = (mask.x - size.x) / 2, top = mask.y / 2 - (pos.y + size.y / 2),
        bottom = (pos.y - size.y / 2) + mask.y / 2;
  EXPECT_NEAR(left, 48.09f, 0.01);
  EXPECT_NEAR(top, 48.05f, 0.01);
  EXPECT_NEAR(bottom, 448.47f, 0.01);
}

class LayersTest : public ShellTest {
 protected:
  // After eight frames the common scene's layers exist, yet the transition is still uncovering the
  // splash, which the first error test relies on.
  void SetUp() override {
    ShellTest::SetUp();
    Load("Splash");
    Frame(8);
    ASSERT_TRUE(ErrorMessageLayer::IsExist());
  }
  ErrorMessageLayer* Layer() { return ErrorMessageLayer::Instance(); }
  // The page goes into the test's save folder, so TearDown removes it. The temporary stream closes
  // at the end of its statement, so the file is complete before its URL is returned.
  std::string WritePage(const std::string& name, const std::string& html) {
    std::string path = dir + "/" + name;
    std::ofstream(path) << html;
    return FileUrl(path);
  }
};

TEST_F(LayersTest, MasksFollowAResizedWindow) {
  RectTransform* mask = Engine::Get().FindObject("Mask")->GetComponent<RectTransform>();  // the transition's
  EXPECT_EQ(mask->size(), Vec2(1082, 1922));
  Input::SetScreenSize(1080, 2340);
  Frame();
  EXPECT_EQ(mask->size(), Vec2(1082, 2342));
}

TEST_F(LayersTest, FirstErrorFreezesTheAppAndLaterOnesChangeNothing) {
  Log::Error("");
  Log::Warning("just a warning");
  Log::Info("a plain line");
  Frame();
  EXPECT_FALSE(Layer()->isShowing());
  ASSERT_TRUE(Engine::Get().FindObject("Transition")->activeInHierarchy()) << "uncovering the splash";

  Log::Error("first");
  // On the frame thread the layer reacts inside the Log call itself, so these checks need no Frame
  // first.
  EXPECT_TRUE(Layer()->isShowing());
  EXPECT_EQ(Layer()->shownText(), "first");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(CommonScene::Instance()->eventSys()->gameObject().activeSelf()) << "no more UI input";
  Log::Exception("second");
  Log::Assert("third");
  Frame();
  EXPECT_EQ(Layer()->shownText(), "first");
  EXPECT_EQ(Engine::Get().FindObject("Transition"), nullptr) << "a showing transition is removed";
  // No scene change completes any more, and asking for one logs nothing new.
  BaseScene::RequestChangeScene("Game07", 0.25f);
  Frame(30);
  EXPECT_EQ(ControllerName(), "SplashScene");
}

TEST_F(LayersTest, HiddenTransitionIsLeftAloneByTheErrorLayer) {
  // A closed transition is inactive but can still be found by name, so the check below tells a
  // hidden object from a removed one.
  ASSERT_GE(FramesUntil([] { return Transition::IsEndClose(); }), 0);
  Log::Error("late");
  Frame();
  ASSERT_NE(Engine::Get().FindObject("Transition"), nullptr);
  EXPECT_TRUE(Transition::IsEndClose());
}

TEST_F(LayersTest, ErrorFromAnotherThreadIsShownOnTheFrameThread) {
  // The join guarantees that the message is already logged, so a layer still hidden here means it
  // was held back for the next frame.
  std::thread([] { Log::Error("from a worker"); }).join();
  EXPECT_FALSE(Layer()->isShowing()) << "nothing touched off the frame thread";
  Frame();
  EXPECT_TRUE(Layer()->isShowing());
  EXPECT_EQ(Layer()->shownText(), "from a worker");
}

// A message logged while the common scene is being built, before its first frame, stays up.
TEST_F(LayersTest, ErrorBeforeTheFirstFrameIsNotHiddenAgain) {
  // SetUp has already run frames with the splash, so the engine is reset to get a common scene
  // that has had none.
  Engine::Reset();
  SceneManager::Register("Broken", [] {
    BuildScope scope;
    GameObject::Create("BrokenScene")->AddComponent<BaseScene>();
  });
  SceneManager::LoadScene("Broken", LoadSceneMode::Single);
  // Builds the scene without running a frame, so the layer exists but has not ticked when the
  // failed load reports its error. A layer that hid itself on its first tick would lose the
  // message.
  Engine::Get().ProcessSceneLoads();
  SceneManager::LoadScene("NoSuchScene", LoadSceneMode::Additive);  // after the layer exists
  Frame(2);
  ASSERT_TRUE(ErrorMessageLayer::IsExist());
  EXPECT_TRUE(Layer()->isShowing());
  EXPECT_TRUE(Layer()->gameObject().activeSelf());
  EXPECT_NE(Layer()->shownText().find("NoSuchScene"), std::string::npos);
}

TEST_F(LayersTest, ConnectionErrorShowsWhenTheProbeFailsAndOkReloadsTheGame) {
  ASSERT_GE(FramesUntil([] { return Transition::IsEndClose(); }), 0);
  // The settings are shared between tests, so the saved copy is put back at the end.
  AppSettings settings = AppSettings::Current();
  AppSettings saved = settings;
  settings.probeMarker = "ballspire-probe: online";
  // The marker starts after 20 characters and is 23 long, well inside the first 80 that count.
  settings.probeUrl = WritePage("probe.html", "<!doctype html><!-- ballspire-probe: online --><p>hi</p>");
  AppSettings::SetCurrent(settings);
  ConnectionErrorLayer* layer = ConnectionErrorLayer::Instance();
  EXPECT_FALSE(layer->CheckAndDispOn());
  EXPECT_FALSE(layer->gameObject().activeSelf());

  // The marker beyond the first 80 characters counts as offline, as does a missing page.
  settings.probeUrl = WritePage("late.html", std::string(80, ' ') + "ballspire-probe: online");
  AppSettings::SetCurrent(settings);
  EXPECT_FALSE(ConnectionErrorLayer::IsConnection());
  settings.probeUrl = FileUrl(dir + "/missing.html");
  AppSettings::SetCurrent(settings);
  EXPECT_TRUE(layer->CheckAndDispOn());
  EXPECT_TRUE(layer->gameObject().activeSelf());
  Frame();
  Tap(&layer->gameObject().GetComponentInChildren<Button>()->gameObject());
  EXPECT_FALSE(layer->gameObject().activeSelf());
  // No agreement is saved in this run, so the splash alone would lead to the terms. Reaching
  // Game07Scene is the button's doing.
  ASSERT_GE(FramesUntil([] { return ControllerName() == "Game07Scene"; }), 0);
  AppSettings::SetCurrent(saved);
  EXPECT_EQ(Log::ErrorCount(), 0);
}

// A save the file refuses in the middle of the game is never a silent loss: the error layer
// shows it.
TEST_F(LayersTest, ASaveThatFailsIsAnErrorOnScreen) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Prefs::path().c_str(), &other), SQLITE_OK);
  // The trigger is stored in the database file, so it outlives this second connection and aborts
  // the inserts that Prefs makes.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  LocalUserDataGroup::LocalUserData::_g07Coin = 5;
  LocalUserDataGroup::LocalUserData::SaveG07Coin();
  EXPECT_FALSE(LocalUserDataGroup::LocalUserData::ExecSave());
  Frame();
  ASSERT_TRUE(ErrorShown());
  EXPECT_NE(Layer()->shownText().find("could not be saved to " + Prefs::path()), std::string::npos)
      << Layer()->shownText();
}

// No place to save at start-up: the player is told where and why, once, and plays on.
TEST_F(ShellTest, AGameThatCannotSaveSaysSoOnceAndPlaysOn) {
  // Uses plain ShellTest, because LayersTest would load the splash before the store could be made
  // to fail. A file standing where a folder is expected makes Open fail.
  const std::string notAFolder = dir + "/not-a-folder";
  std::ofstream(notAFolder) << "x";
  EXPECT_FALSE(Prefs::Open(notAFolder));
  Load("Splash");
  Frame(8);
  ASSERT_TRUE(SaveNoticeLayer::IsExist());
  GameObject& layer = SaveNoticeLayer::Instance()->gameObject();
  ASSERT_TRUE(layer.activeSelf());
  std::vector<Text*> labels;
  layer.GetComponentsInChildren<Text>(labels, false);
  std::string shown;
  for (Text* t : labels) shown += t->text() + "|";
  EXPECT_NE(shown.find(notAFolder), std::string::npos) << shown;
  Tap(&layer.GetComponentInChildren<Button>()->gameObject());
  EXPECT_FALSE(layer.activeSelf());
  ASSERT_GE(FramesUntil([] { return ControllerName() == "TuppScene"; }), 0) << "the game goes on";
  // The notice is not logged as an error, since that would freeze the game.
  EXPECT_EQ(Log::ErrorCount(), 0);

  // A store that saves shows nothing.
  Engine::Reset();
  ASSERT_TRUE(Prefs::Open(dir));
  Load("Splash");
  Frame(8);
  EXPECT_FALSE(SaveNoticeLayer::Instance()->gameObject().activeSelf());
}

// Layer hides the function of the same name in LayersTest, so here it means the web view layer,
// not the error layer.
class WebViewLayerTest : public LayersTest {
 protected:
  WebViewLayer* Layer() { return WebViewLayer::Instance(); }
  std::string Status() { return Engine::Get().FindObject("TextMsg")->GetComponent<Text>()->text(); }
  Button* Ok() { return Engine::Get().FindObject("ButtonOK")->GetComponent<Button>(); }
};

TEST_F(WebViewLayerTest, PageLoadsIntoTheFrameAndOkDestroysTheView) {
  ASSERT_GE(FramesUntil([] { return Transition::IsEndClose(); }), 0);
  std::string body;
  for (int i = 0; i < 40; ++i) body += "<p>Paragraph " + std::to_string(i) + " of the rules, long enough to wrap.</p>";
  std::string url = WritePage("terms.html", "<h1>Terms of Use</h1><ul><li>Be kind</li></ul>" + body);
  // Open shows the layer at once but keeps the view invisible and OK locked until the page has
  // loaded or failed.
  WebViewLayer::Open(url);
  EXPECT_TRUE(Layer()->gameObject().activeSelf());
  EXPECT_EQ(Status(), "0%");
  EXPECT_FALSE(Ok()->interactable());
  ASSERT_NE(Layer()->webView(), nullptr);
  EXPECT_FALSE(Layer()->webView()->GetVisibility());
  // The page is fetched on another thread, so a wait counted in frames alone could run out before
  // it arrives.
  ASSERT_GE(FramesUntilWall([this] { return Status() == "100%"; }), 0);
  WebViewWidget* view = Layer()->webView();
  EXPECT_TRUE(view->GetVisibility());
  EXPECT_TRUE(Ok()->interactable());
  EXPECT_NE(view->PlainText().find("Terms of Use"), std::string::npos);
  // The page is taller than the frame, so it scrolls; its labels sit inside the margins.
  RectTransform* content = view->scrollRect()->content();
  EXPECT_GT(content->size().y, view->scrollRect()->viewport()->size().y);
  UiRect frame = view->scrollRect()->viewport()->screenRect();
  EXPECT_NEAR(frame.x, 80, 1);
  EXPECT_NEAR(frame.width, 1080 - 160, 1);
  EXPECT_NEAR(frame.y, 480, 1);
  EXPECT_NEAR(frame.height, 1920 - 560, 1);

  // A resized window moves the page with the margins and wraps it to the new width, in a column
  // centred in the frame.
  auto heading = [view] {
    // The heading comes first in the page, hence the first child. It is looked up on each call, so
    // the test does not depend on labels surviving a rewrap.
    return view->scrollRect()->content()->transform().children().front()->gameObject().GetComponent<RectTransform>();
  };
  const float narrowWidth = heading()->screenRect().width;
  Input::SetScreenSize(1440, 1920);
  Frame(2);
  UiRect wide = view->scrollRect()->viewport()->screenRect();
  // 80 * 1440 / 1080 is 106.67, cut to 106 on each side. The frame grows from 920 to 1228, which
  // leaves room for the heading to gain over 200.
  EXPECT_NEAR(wide.x, 106, 1);
  EXPECT_NEAR(wide.width, 1440 - 212, 1);
  UiRect column = heading()->screenRect();
  EXPECT_GT(column.width, narrowWidth + 200) << "wrapped to the wider page";
  EXPECT_GT(column.x, wide.x);
  EXPECT_NEAR(column.x - wide.x, wide.max().x - column.max().x, 1);
  Input::SetScreenSize(1080, 1920);
  Frame(2);

  // The Ref turns empty when the widget is destroyed, whereas the plain pointer must not be used
  // after the tap.
  Ref<WebViewWidget> ref(view);
  GameObject* ok = &Ok()->gameObject();
  ASSERT_EQ(EventSystem::RaycastTopmost(ok->GetComponent<RectTransform>()->screenRect().center()), ok);
  Tap(ok);
  EXPECT_FALSE(ref) << "OK destroys the web view";
  EXPECT_EQ(Layer()->webView(), nullptr);
  EXPECT_FALSE(Layer()->gameObject().activeSelf());
  EXPECT_EQ(Log::ErrorCount(), 0);
}

// A failed load still unlocks OK, so the player can leave the layer.
TEST_F(WebViewLayerTest, PageThatCannotLoadShowsErrorAndStaysInvisible) {
  WebViewLayer::Open(FileUrl(dir + "/missing.html"));
  ASSERT_GE(FramesUntilWall([this] { return Status() == "ERROR"; }), 0);
  EXPECT_TRUE(Ok()->interactable());
  EXPECT_FALSE(Layer()->webView()->GetVisibility());
  EXPECT_FALSE(Layer()->nowLoading());
  EXPECT_EQ(Log::ErrorCount(), 0) << "a missing page is the layer's business, not a frozen app";
}

}  // namespace
