/*
 * Exercises the HTTP client's blocking Get against a loopback server and against files on disk. A
 * response tells a request that failed, by its error, from one that was answered, whatever the
 * HTTP status. Options limit redirects, body size and time, and an HttpTransfer lets another
 * thread cancel a request and shows how much was read. File addresses are read without libcurl,
 * which is opened at run time once a web address needs it. The default options are process-wide,
 * so tests change a copy or restore what they found.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "net/LocalHttpServer.h"
#include "net/NetFixture.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpClient.h"
#include "support/LibraryLoaded.h"

using platform::HttpClient;
using platform::HttpError;
using platform::HttpOptions;
using testnet::LocalHttpServer;
using testnet::Reply;

namespace {

bool CurlMapped() { return testsupport::LibraryLoaded("/libcurl.so"); }

// The temporary stream closes at the end of its statement, so the file is complete before its path
// is returned. A repeated name overwrites the earlier file.
std::string TempFile(const std::string& name, const std::string& content) {
  auto dir = std::filesystem::temp_directory_path() / ("ballspire_net_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::ofstream(path, std::ios::binary) << content;
  return path.string();
}

class HttpClientTest : public NetTest {
 protected:
  LocalHttpServer server{[](const std::string& path) -> Reply {
    // Static and const: it is built once, on the first request, and the connection threads can
    // then read it together without a lock.
    static const std::map<std::string, Reply> routes = {
        {"/page", {200, "<p>hello</p>", {{"Content-Type", "text/html"}}}},
        {"/missing", {404, "no such page", {}}},
        {"/moved", {302, "", {{"Location", "/page"}}}},
        {"/twice", {301, "", {{"Location", "/moved"}}}},
        {"/loop", {302, "", {{"Location", "/loop"}}}},
        {"/to-file", {302, "", {{"Location", "file:///etc/hostname"}}}},
        {"/big", {200, std::string(5000, 'x'), {}}},
        {"/silent", {200, "", {}, true}},
    };
    auto it = routes.find(path);
    return it != routes.end() ? it->second : Reply{404, "", {}};
  }};
};

TEST_F(HttpClientTest, GetsStatusAndBodyAndFollowsRedirects) {
  struct Case {
    const char* path;
    int status;
    const char* body;
    int redirects;
  };
  for (const Case& c : {Case{"/page", 200, "<p>hello</p>", 0}, Case{"/missing", 404, "no such page", 0},
                        Case{"/moved", 200, "<p>hello</p>", 1}, Case{"/twice", 200, "<p>hello</p>", 2}}) {
    auto r = HttpClient::Get(server.Url(c.path));
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(r.ok()) << r.message;  // an HTTP error status is an answer, not a failure
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.redirects, c.redirects);
  }
  // url holds the address where the chain ended: /twice leads to /moved, and that to /page.
  EXPECT_EQ(HttpClient::Get(server.Url("/twice")).url, server.Url("/page"));
}

TEST_F(HttpClientTest, RedirectsAreBounded) {
  auto r = HttpClient::Get(server.Url("/loop"));
  EXPECT_EQ(r.error, HttpError::TooManyRedirects);
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.message.empty());

  HttpOptions none = HttpClient::DefaultOptions();
  // With a limit of 0 the first redirect is already an error; the 302 is not handed back as an
  // answer.
  none.maxRedirects = 0;
  EXPECT_EQ(HttpClient::Get(server.Url("/moved"), none).error, HttpError::TooManyRedirects);
}

// File addresses are served when asked for directly, so the refusal has to depend on the redirect.
// Otherwise a web server could name a local file and have its text returned as the page.
TEST_F(HttpClientTest, NeverFollowsAWebRedirectToALocalFile) {
  auto r = HttpClient::Get(server.Url("/to-file"));
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, HttpError::UnsupportedScheme) << r.message;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(HttpClientTest, RefusedSilentAndCancelledRequestsFailCleanly) {
  auto refused = HttpClient::Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/");
  EXPECT_EQ(refused.error, HttpError::Connect) << refused.message;

  // The server accepts and never answers: our own total time-out ends the wait.
  auto silent = HttpClient::Get(server.Url("/silent"));
  EXPECT_EQ(silent.error, HttpError::Timeout) << silent.message;
  EXPECT_EQ(silent.status, 0);

  // Cancel wakes a request that waits on the network (the time-out here is far longer).
  HttpOptions slow = HttpClient::DefaultOptions();
  slow.totalTimeoutMs = 60'000;
  platform::HttpTransfer transfer;
  // Get blocks this thread, so the cancel comes from another one. That thread uses transfer by
  // reference and is joined before transfer goes out of scope.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    transfer.Cancel();
  });
  auto cancelled = HttpClient::Get(server.Url("/silent"), slow, &transfer);
  canceller.join();
  EXPECT_EQ(cancelled.error, HttpError::Cancelled);

  platform::HttpTransfer early;
  // A cancel made before the request starts still counts and is not reset by Get; /page would
  // otherwise have answered.
  early.Cancel();
  EXPECT_EQ(HttpClient::Get(server.Url("/page"), slow, &early).error, HttpError::Cancelled);
}

TEST_F(HttpClientTest, LongBodiesFailOrAreCutAsAsked) {
  HttpOptions o = HttpClient::DefaultOptions();
  o.maxBodyBytes = 1000;
  // The 5000-byte body passes the limit of 1000. Without truncateLongBody that is a failure with
  // no partial body; with it, the first 1000 bytes are a success marked as truncated.
  auto failed = HttpClient::Get(server.Url("/big"), o);
  EXPECT_EQ(failed.error, HttpError::TooLarge);
  EXPECT_TRUE(failed.body.empty());

  o.truncateLongBody = true;
  auto cut = HttpClient::Get(server.Url("/big"), o);
  EXPECT_TRUE(cut.ok()) << cut.message;
  EXPECT_TRUE(cut.truncated);
  EXPECT_EQ(cut.status, 200);
  EXPECT_EQ(cut.body, std::string(1000, 'x'));
}

TEST_F(HttpClientTest, ReadsFileAddresses) {
  std::string path = TempFile("page one.html", "<h1>Local</h1>");
  auto r = HttpClient::Get("file://" + std::string(path).replace(path.find(' '), 1, "%20"));
  EXPECT_TRUE(r.ok()) << r.message;
  // A file has no HTTP status, so a successful read reports 200 and a failed one 0, and a caller's
  // status check works for both kinds of address.
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "<h1>Local</h1>");

  auto missing = HttpClient::Get("file:///nonexistent/ballspire/page.html");
  EXPECT_EQ(missing.error, HttpError::FileRead) << missing.message;
  EXPECT_EQ(missing.status, 0);

  // Read without the web library, the way it reads them: the same answers for the same addresses.
  const std::string dir = std::filesystem::path(path).parent_path().string();
  const std::string encoded = std::string(path).replace(path.find(' '), 1, "%20");
  struct Case {
    std::string url;
    HttpError error;
    const char* body;
  };
  // The host may be empty or localhost in any letter case, and the query and fragment are dropped.
  // An encoded NUL makes the address bad: in a C call the path would end there and open the page
  // without the .txt.
  for (const Case& c : {Case{"file://localhost" + encoded, HttpError::None, "<h1>Local</h1>"},
                        Case{"file://LocalHost" + encoded + "?page=2#top", HttpError::None, "<h1>Local</h1>"},
                        Case{"file://elsewhere" + encoded, HttpError::BadUrl, ""},
                        Case{"file://" + dir, HttpError::FileRead, ""},  // a folder
                        Case{"file://" + encoded + "%00.txt", HttpError::BadUrl, ""}}) {
    auto got = HttpClient::Get(c.url);
    EXPECT_EQ(got.error, c.error) << c.url << ": " << got.message;
    EXPECT_EQ(got.body, c.body) << c.url;
    EXPECT_EQ(got.status, c.error == HttpError::None ? 200 : 0) << c.url;
  }
  HttpOptions o = HttpClient::DefaultOptions();
  o.maxBodyBytes = 4;
  EXPECT_EQ(HttpClient::Get("file://" + encoded, o).error, HttpError::TooLarge);
  o.truncateLongBody = true;
  platform::HttpTransfer transfer;
  auto cut = HttpClient::Get("file://" + encoded, o, &transfer);
  EXPECT_TRUE(cut.ok() && cut.truncated) << cut.message;
  EXPECT_EQ(cut.body, "<h1>");
  // The file holds 4 + 5 + 5 = 14 bytes. expected gives that full size although reading stopped at
  // 4.
  EXPECT_EQ(transfer.expected(), 14);
  EXPECT_EQ(transfer.received(), 4);
}

TEST_F(HttpClientTest, RejectsAddressesItDoesNotServe) {
  struct Case {
    const char* url;
    HttpError error;
  };
  // BadUrl is for text that lacks a scheme, the slashes or a host; UnsupportedScheme is for a
  // well-formed address whose scheme is not served.
  for (const Case& c :
       {Case{"", HttpError::BadUrl}, Case{"no address at all", HttpError::BadUrl},
        Case{"javascript:alert(1)", HttpError::BadUrl}, Case{"ftp://127.0.0.1/x", HttpError::UnsupportedScheme},
        Case{"gopher://127.0.0.1/", HttpError::UnsupportedScheme}, Case{"http://", HttpError::BadUrl}}) {
    auto r = HttpClient::Get(c.url);
    EXPECT_EQ(r.error, c.error) << c.url << ": " << r.message;
    EXPECT_FALSE(r.message.empty());
  }
}

// A start that makes no web request must not load libcurl and its libraries (a link dependency
// creeping back in, or a file:// read through it, would).
TEST_F(HttpClientTest, OpensTheWebLibraryOnlyForAWebAddress) {
  if (CurlMapped()) GTEST_SKIP() << "an earlier test in this process opened libcurl";
  const std::string path = TempFile("first.html", "<p>first</p>");
  EXPECT_TRUE(HttpClient::Get("file://" + path).ok());
  EXPECT_EQ(HttpClient::Get("ftp://127.0.0.1/x").error, HttpError::UnsupportedScheme);
  EXPECT_FALSE(CurlMapped());
  EXPECT_EQ(HttpClient::Get(server.Url("/page")).body, "<p>hello</p>");
  // This also proves that CurlMapped can see the library, without which the false above would mean
  // nothing.
  EXPECT_TRUE(CurlMapped());
}

TEST(CurlLibraryTest, ALibraryThatIsMissingOrIsNotLibcurlIsRefusedByName) {
  struct Case {
    const char* soname;
    const char* error;  // part of the reason given
  };
  // The first name cannot be loaded. The second can, but lacks curl's functions, so Open has to
  // look them up before it accepts a library.
  for (const Case& c : {Case{"libcurl-not-installed.so.4", "cannot open libcurl-not-installed.so.4"},
                        Case{"libz.so.1", "libz.so.1 has no curl_global_init"}}) {
    std::string error;
    EXPECT_EQ(platform::CurlLibrary::Open(c.soname, &error), nullptr) << c.soname;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  EXPECT_NE(platform::CurlLibrary::Open(platform::CurlLibrary::SONAME, &error), nullptr) << error;
}

// Out-of-range values are adjusted, not refused: 0 and -5 rise to at least 1, and 1'000'000'000
// ms, over 11 days, drops to at most 300'000, five minutes. To libcurl a total time-out of 0 means
// no limit, so a 0 passed through could wait forever.
TEST(HttpOptionsTest, TimeOutsAreNeverZeroOrUnbounded) {
  const HttpOptions saved = HttpClient::DefaultOptions();
  HttpOptions o;
  o.connectTimeoutMs = 0;
  o.totalTimeoutMs = -5;
  HttpClient::SetDefaultOptions(o);
  EXPECT_GE(HttpClient::DefaultOptions().connectTimeoutMs, 1);
  EXPECT_GE(HttpClient::DefaultOptions().totalTimeoutMs, 1);
  o.totalTimeoutMs = 1'000'000'000;
  HttpClient::SetDefaultOptions(o);
  EXPECT_LE(HttpClient::DefaultOptions().totalTimeoutMs, 300'000);
  HttpClient::SetDefaultOptions(saved);
}

}  // namespace
