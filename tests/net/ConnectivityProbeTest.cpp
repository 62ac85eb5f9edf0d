/*
 * Runs the connectivity probe against a loopback server, with the answers each test puts in a map
 * of routes. The probe fetches a page, keeps its first 80 characters if the status is from 200 to
 * 298, and reports a connection when the marker lies among them; a failed request means offline.
 * The blocking calls and the polled form are held to the same outcome. NetTest's short time-outs
 * bound the waits on routes that never answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "net/LocalHttpServer.h"
#include "net/NetFixture.h"
#include "platform/net/ConnectivityProbe.h"

using platform::ConnectivityProbe;
using testnet::LocalHttpServer;
using testnet::Reply;

namespace {

const std::string kMarker = "BALLSPIRE-ONLINE";

// `before` characters of padding, then the marker.
std::string MarkerAt(int before, const std::string& pad = "a") {
  std::string s;
  for (int i = 0; i < before; ++i) s += pad;
  return s + kMarker + " and the rest of the page";
}

class ConnectivityProbeTest : public NetTest {
 protected:
  // Declared before the server so that it is destroyed after it: the server's destructor joins the
  // threads that read this map. There is no lock, so set a route before sending the request that
  // asks for it.
  std::map<std::string, Reply> routes;
  LocalHttpServer server{[this](const std::string& path) {
    auto it = routes.find(path);
    return it != routes.end() ? it->second : Reply{404, "", {}};
  }};
};

TEST_F(ConnectivityProbeTest, OnlyStatuses200To298WithTheMarkerCountAsOnline) {
  struct Case {
    int status;
    bool online;
  };
  for (const Case& c : {Case{199, false}, Case{200, true}, Case{204, true}, Case{298, true}, Case{299, false},
                        Case{404, false}, Case{500, false}}) {
    const std::string path = "/s" + std::to_string(c.status);
    routes[path] = {c.status, c.status == 204 ? "" : MarkerAt(0), {}};
    if (c.status == 204) continue;  // no body: checked below
    EXPECT_EQ(ConnectivityProbe::IsConnection(server.Url(path), kMarker), c.online) << c.status;
  }
  // An empty 2xx answer gives 80 NULs, which holds no marker.
  EXPECT_EQ(ConnectivityProbe::GetHtmlFromUri(server.Url("/s204")), std::string(80, '\0'));
  EXPECT_FALSE(ConnectivityProbe::IsConnection(server.Url("/s204"), kMarker));
  EXPECT_EQ(ConnectivityProbe::GetHtmlFromUri(server.Url("/s299")), "");

  // Our client refuses a bare 1xx answer outright, so check the range on responses as well.
  platform::HttpResponse r;
  // The marker stands first in the body, so only the status, or further down the error, can empty
  // the result. A time-out wins over status 200.
  r.body = MarkerAt(0);
  for (int status : {0, 100, 199, 299, 300}) {
    r.status = status;
    EXPECT_EQ(ConnectivityProbe::FirstCharacters(r), "") << status;
  }
  r.status = 200;
  r.error = platform::HttpError::Timeout;
  EXPECT_EQ(ConnectivityProbe::FirstCharacters(r), "");
}

TEST_F(ConnectivityProbeTest, TheMarkerMustLieWhollyWithinTheFirst80Characters) {
  const int len = static_cast<int>(kMarker.size());
  struct Case {
    int before;
    const char* pad;
    bool online;
  };
  // The marker has 16 characters, so 80 - len is 64: 64 before it and its own 16 just fill the
  // window, and one more pushes its last letter out. With 64 two-byte characters the marker starts
  // at byte 128, which a window counted in bytes would miss.
  for (const Case& c : {Case{0, "a", true}, Case{80 - len, "a", true}, Case{81 - len, "a", false}, Case{79, "a", false},
                        Case{200, "a", false},
                        // characters, not bytes: two-byte and four-byte characters before the marker
                        Case{80 - len, "\xC3\xA9", true}, Case{81 - len, "\xC3\xA9", false},
                        Case{80 - len, "\xF0\x9F\x8F\x80", true}}) {
    routes["/m"] = {200, MarkerAt(c.before, c.pad), {}};
    EXPECT_EQ(ConnectivityProbe::IsConnection(server.Url("/m"), kMarker), c.online)
        << c.before << " x \"" << c.pad << "\"";
  }
  // A byte-order mark is not a character of the page.
  routes["/bom"] = {200, "\xEF\xBB\xBF" + MarkerAt(80 - len), {}};
  // Counted as a character, the mark would make 1 + 64 + 16 = 81 and push the marker's last letter
  // out.
  EXPECT_TRUE(ConnectivityProbe::IsConnection(server.Url("/bom"), kMarker));
  // Broken UTF-8 neither crashes nor hides a marker that lies inside the window.
  routes["/broken"] = {200, "\xFF\xC3(\xE2\x82" + MarkerAt(10), {}};
  EXPECT_TRUE(ConnectivityProbe::IsConnection(server.Url("/broken"), kMarker));
}

TEST_F(ConnectivityProbeTest, RedirectsAreFollowedToTheFinalAnswer) {
  routes["/probe"] = {200, MarkerAt(3), {}};
  routes["/old"] = {301, "", {{"Location", "/probe"}}};
  // This redirect ends at a path with no route, so the final answer is 404.
  routes["/gone"] = {302, "", {{"Location", "/nothing-here"}}};
  EXPECT_TRUE(ConnectivityProbe::IsConnection(server.Url("/old"), kMarker));
  EXPECT_FALSE(ConnectivityProbe::IsConnection(server.Url("/gone"), kMarker));
}

TEST_F(ConnectivityProbeTest, EveryFailureMeansOffline) {
  routes["/silent"] = {200, "", {}, true};
  EXPECT_FALSE(ConnectivityProbe::IsConnection(server.Url("/silent"), kMarker));  // bounded by our time-out
  const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
  EXPECT_FALSE(ConnectivityProbe::IsConnection(refused, kMarker));
  EXPECT_FALSE(ConnectivityProbe::IsConnection("not an address", kMarker));
}

TEST_F(ConnectivityProbeTest, APackagedFilePageAnswersOffline) {
  auto path = std::filesystem::temp_directory_path() / ("ballspire_probe_" + std::to_string(getpid()) + ".html");
  std::ofstream(path) << "<!-- " << kMarker << " -->\n<p>Answered from the game's own files.</p>";
  // The raw text is searched, so a marker inside an HTML comment counts; here it takes characters
  // 6 to 21.
  EXPECT_TRUE(ConnectivityProbe::IsConnection("file://" + path.string(), kMarker));
  std::filesystem::remove(path);
  EXPECT_FALSE(ConnectivityProbe::IsConnection("file://" + path.string(), kMarker));
}

TEST_F(ConnectivityProbeTest, TheAsynchronousFormIsPolledAndCanBeAbandoned) {
  routes["/probe"] = {200, MarkerAt(0), {}};
  routes["/silent"] = {200, "", {}, true};

  ConnectivityProbe probe;
  EXPECT_FALSE(probe.isRunning());
  probe.Start(server.Url("/probe"), kMarker);
  EXPECT_TRUE(probe.isRunning());
  ASSERT_TRUE(WaitFor([&] { return probe.isDone(); }));
  EXPECT_TRUE(probe.isConnection());
  EXPECT_FALSE(probe.isRunning());

  // A new Start drops the earlier result, or isDone would still be true from the first run. The
  // silent route then ends by time-out, which is done but not connected.
  probe.Start(server.Url("/silent"), kMarker);  // begins afresh
  EXPECT_FALSE(probe.isDone());
  ASSERT_TRUE(WaitFor([&] { return probe.isDone(); }));
  EXPECT_FALSE(probe.isConnection());

  // Dropped while the server holds the answer: returns at once; the fixture checks the worker ends.
  {
    ConnectivityProbe dropped;
    dropped.Start(server.Url("/silent"), kMarker);
  }
  probe.Start(server.Url("/silent"), kMarker);
  probe.Cancel();
  // A cancelled probe is neither running nor done, so a loop that waits for isDone alone would not
  // end.
  EXPECT_FALSE(probe.isRunning());
  EXPECT_FALSE(probe.isDone());
}

}  // namespace
