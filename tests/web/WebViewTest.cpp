/*
 * Drives a WebView against a local HTTP server and checks which events it reports, in what order,
 * and what state it holds afterwards. A test fills `routes`, calls LoadURL, then pumps engine
 * frames; the handlers set by Watch pass each event to Note, which appends it to `events` for
 * comparison. Loads progress outside frames but deliver only within them, so a test that runs no
 * frame sees no event. Expectations on url, status and document are read once the load has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <thread>

#include "net/LocalHttpServer.h"
#include "net/NetFixture.h"
#include "platform/core/Core.h"
#include "platform/settings/AppSettings.h"
#include "platform/web/WebView.h"

using platform::WebView;
using testnet::LocalHttpServer;
using testnet::Reply;

namespace {

class WebViewTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    platform::Engine::Reset();
    view = std::make_unique<WebView>();  // after the reset, which empties the frame slots
  }
  void TearDown() override {
    // The view goes before the engine is reset, the reverse of SetUp.
    view.reset();
    platform::Engine::Reset();
    NetTest::TearDown();
  }

  // Records every event, and checks each arrives on the frame thread inside a frame.
  void Watch(WebView& v) {
    v.Init({[this](const std::string& url) { Note("started " + url); },
            [this](int percent) { Note("progress " + std::to_string(percent)); },
            [this](const std::string& url) { Note("loaded " + url); }, [this](const std::string&) { Note("error"); }});
  }
  // The flag is up only while Frame runs, so an event raised directly from LoadURL or between
  // frames fails here even if its text is right.
  void Note(std::string what) {
    EXPECT_EQ(std::this_thread::get_id(), frameThread);
    EXPECT_TRUE(inFrame) << what;
    events.push_back(std::move(what));
  }
  void Frame() {
    inFrame = true;
    platform::Engine::Get().Frame(1.0f / 60.0f);
    inFrame = false;
  }
  // Runs frames until `done` or about five seconds have passed.
  template <class F>
  bool FramesUntil(F done) {
    // 1000 rounds of 5 ms give the five seconds. The condition is tested before the first frame,
    // so one that already holds runs no frames at all.
    for (int i = 0; i < 1000 && !done(); ++i) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  // Looks at the last event only. Clear `events` before a second load, or the end of the previous
  // one satisfies this at once.
  bool Ended() const { return !events.empty() && (events.back().rfind("loaded", 0) == 0 || events.back() == "error"); }

  std::map<std::string, Reply> routes;
  // Reads `routes` on each request, so a route must be in place before the load that needs it. The
  // map is declared above the server and therefore outlives it.
  LocalHttpServer server{[this](const std::string& path) {
    auto it = routes.find(path);
    return it != routes.end() ? it->second : Reply{404, "<h1>Not here</h1>", {}};
  }};
  std::unique_ptr<WebView> view;
  std::vector<std::string> events;
  std::thread::id frameThread = std::this_thread::get_id();
  bool inFrame = false;
};

TEST_F(WebViewTest, EventsComeInOrderOnTheFrameThreadOnly) {
  // The text is split into blocks: the heading is block 0 and the paragraph block 1, whose span 0
  // is "A " and span 1 the link.
  routes["/page"] = {200, "<title>T</title><h1>Hello</h1><p>A <a href='/next'>link</a>.</p>", {}};
  routes["/old"] = {302, "", {{"Location", "/page"}}};
  Watch(*view);
  view->LoadURL(server.Url("/old"));
  EXPECT_TRUE(view->isLoading());

  // The fetch finishes on its own, but nothing is delivered until a frame runs.
  ASSERT_TRUE(WaitFor([] { return platform::HttpRequest::RunningWorkers() == 0; }));
  EXPECT_TRUE(events.empty());
  Frame();
  // One frame delivers all three events. "started" carries the address asked for, "loaded" the one
  // reached after the redirect.
  EXPECT_EQ(events, (std::vector<std::string>{"started " + server.Url("/old"), "progress 100",
                                              "loaded " + server.Url("/page")}));
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(view->status(), 200);
  EXPECT_EQ(view->url(), server.Url("/page"));
  EXPECT_EQ(view->document().title, "T");
  EXPECT_EQ(view->document().PlainText(), "Hello\nA link.\n");
  EXPECT_EQ(view->document().blocks[1].spans[1].link, server.Url("/next"));
  // A finished load must not be reported again by later frames.
  Frame();
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(WebViewTest, ProgressIsReportedWhileThePageArrives) {
  routes["/slow"] = {200, "<p>" + std::string(4000, 'x') + "</p>", {}, false, 2000};
  Watch(*view);
  view->LoadURL(server.Url("/slow"));
  // Stops while the body is still partly sent; the rest comes only after Release, so progress
  // stays between 0 and 100 for the checks below.
  ASSERT_TRUE(FramesUntil([&] { return view->progress() > 0; }));
  EXPECT_GT(view->progress(), 0);
  EXPECT_LT(view->progress(), 100);
  EXPECT_TRUE(view->isLoading());
  server.Release();
  ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
  EXPECT_EQ(events.front(), "started " + server.Url("/slow"));
  EXPECT_EQ(events[events.size() - 2], "progress 100");
  EXPECT_EQ(events.back(), "loaded " + server.Url("/slow"));
}

// An HTTP error status still brings a page to show, so a 404 ends in "loaded". "error" is for
// loads that yield no usable document.
TEST_F(WebViewTest, HttpErrorPagesLoadButFailedFetchesAreErrors) {
  Watch(*view);
  view->LoadURL(server.Url("/nothing"));
  ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
  EXPECT_EQ(events.back(), "loaded " + server.Url("/nothing"));
  EXPECT_EQ(view->status(), 404);
  EXPECT_EQ(view->document().PlainText(), "Not here\n");

  routes["/silent"] = {200, "", {}, true};
  // One byte over the limit, the smallest page that must be refused.
  routes["/huge"] = {200, std::string(WebView::MAX_PAGE_BYTES + 1, 'x'), {}};
  std::string deep;
  for (int i = 0; i < 100'000; ++i) deep += "<div>";  // under the size cap, far too deep to parse
  routes["/deep"] = {200, deep, {}};
  for (const std::string& url :
       {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", server.Url("/silent"),
        server.Url("/huge"), server.Url("/deep"), std::string("file:///nonexistent/ballspire.html"),
        std::string("javascript:alert(1)")}) {
    events.clear();
    view->LoadURL(url);
    ASSERT_TRUE(FramesUntil([&] { return Ended(); })) << url;
    EXPECT_EQ(events.front(), "started " + url);
    EXPECT_EQ(events.back(), "error") << url;
    // The huge and deep pages do send data, yet a load that fails must not claim completion first.
    EXPECT_EQ(std::count(events.begin(), events.end(), "progress 100"), 0) << url;
    // The view held the 404 page before this loop, so an empty document also shows that a failed
    // load drops the earlier one.
    EXPECT_TRUE(view->document().blocks.empty());
    EXPECT_FALSE(view->isLoading());
  }
}

TEST_F(WebViewTest, DestroyedOrReloadedMidFetchDeliversNothingStale) {
  routes["/silent"] = {200, "", {}, true};
  routes["/page"] = {200, "<p>second</p>", {}};
  platform::HttpOptions patient = platform::HttpClient::DefaultOptions();
  patient.totalTimeoutMs = 60'000;  // only cancellation can end these fetches in time

  Watch(*view);
  view->LoadURL(server.Url("/silent"), patient);
  Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"started " + server.Url("/silent")}));
  view.reset();
  Frame();
  // The wait is far shorter than the 60 second timeout, so the worker can only have ended because
  // destroying the view cancelled it.
  EXPECT_TRUE(WaitFor([] { return platform::HttpRequest::RunningWorkers() == 0; }, 3000));
  Frame();
  EXPECT_EQ(events.size(), 1u);

  // A new load replaces the running one: only its events arrive.
  events.clear();
  view = std::make_unique<WebView>();
  Watch(*view);
  view->LoadURL(server.Url("/silent"), patient);
  // No frame runs between the two loads, so even the "started" of the first is dropped and the
  // first event belongs to /page.
  view->LoadURL(server.Url("/page"));
  ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
  EXPECT_EQ(events.front(), "started " + server.Url("/page"));
  EXPECT_EQ(events.back(), "loaded " + server.Url("/page"));
  EXPECT_EQ(view->document().PlainText(), "second\n");
}

TEST_F(WebViewTest, AHandlerMayDestroyTheViewOrLoadAnother) {
  routes["/page"] = {200, "<p>ok</p>", {}};
  view->Init({[this](const std::string&) {
                events.push_back("started");
                // Destroys the view from inside its own callback. Nothing may use the view after
                // this, and the progress event due in the same frame must not arrive.
                view.reset();
              },
              [this](int) { events.push_back("progress"); }, nullptr, nullptr});
  view->LoadURL(server.Url("/page"));
  // With the fetch already complete, the next frame has the whole load to deliver when the first
  // handler removes the view.
  ASSERT_TRUE(WaitFor([] { return platform::HttpRequest::RunningWorkers() == 0; }));
  Frame();
  Frame();
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  EXPECT_EQ(view, nullptr);

  // An error handler that retries elsewhere: the retry runs to its end.
  view = std::make_unique<WebView>();
  events.clear();
  const std::string fallback = server.Url("/page");
  view->Init({nullptr, nullptr, [this](const std::string& url) { events.push_back("loaded " + url); },
              [this, fallback](const std::string&) {
                // The retry starts while the failed load is still being reported, so LoadURL must
                // work from within a handler. A failing retry would add a second "error" and break
                // the comparison below.
                events.push_back("error");
                view->LoadURL(fallback);
              }});
  view->LoadURL("file:///nonexistent/ballspire.html");
  // Counts events instead of calling Ended, which would already be true at "error", before the
  // retry has run.
  ASSERT_TRUE(FramesUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"error", "loaded " + fallback}));
}

TEST_F(WebViewTest, OpensThePackagedTermsPage) {
  Watch(*view);
  view->LoadURL(platform::AppSettings::BuiltIn().termsUrl);
  ASSERT_TRUE(FramesUntil([&] { return Ended(); }));
  // Ended also accepts "error", so success has to be checked separately.
  ASSERT_EQ(events.back().rfind("loaded", 0), 0u) << events.back();
  const auto& blocks = view->document().blocks;
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks[0].kind, platform::HtmlBlockKind::Heading);
  EXPECT_EQ(blocks[0].Text(), "Terms of use");
  EXPECT_EQ(blocks.back().spans[1].link, platform::AppSettings::BuiltIn().privacyUrl);
}

TEST_F(WebViewTest, MarginsAndVisibilityAreKeptAsGiven) {
  EXPECT_FALSE(view->visibility());
  view->SetVisibility(true);
  EXPECT_TRUE(view->visibility());
  // Order is left, top, right, bottom. A negative margin is stored as 0, so -4 reads back as 0
  // while 53, 53 and 320 are unchanged.
  view->SetMargins(53, 53, -4, 320);
  EXPECT_EQ(view->margins().left, 53);
  EXPECT_EQ(view->margins().top, 53);
  EXPECT_EQ(view->margins().right, 0);
  EXPECT_EQ(view->margins().bottom, 320);
}

}  // namespace
