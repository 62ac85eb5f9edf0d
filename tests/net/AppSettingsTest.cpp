/*
 * Checks how the app's settings come together: built-in values, then the packaged JSON file, then
 * name and value overrides, and finally the HTTP client's default time-outs. Addresses pass
 * through ResolveAddress, which turns a page of the asset folder into a file URL or gives a reason
 * for refusing. A refused value adds a problem to a list and leaves its field as it was. The first
 * test reads the real asset folder; the others point the process-wide asset root at a temporary
 * folder and put it back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "net/NetFixture.h"
#include "platform/assets/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/net/ConnectivityProbe.h"
#include "platform/settings/AppSettings.h"

using platform::AppSettings;
using platform::ResolveAddress;

namespace {

// The settings and pages as they ship, in the build's asset folder.
TEST_F(NetTest, PackagedSettingsOpenOfflineAndTheProbeAnswersFromThem) {
  // Counts log entries of any type but plain Log. A load that fell back to the built-in values
  // would still pass the comparisons at the end of this test.
  int warnings = 0;
  int id = platform::Log::AddListener(
      [&](const std::string&, const std::string&, platform::LogType t) { warnings += t != platform::LogType::Log; });
  AppSettings s = AppSettings::LoadPackaged();
  platform::Log::RemoveListener(id);
  EXPECT_EQ(warnings, 0);

  for (const std::string* url : {&s.termsUrl, &s.privacyUrl, &s.storeUrl, &s.probeUrl}) {
    // rfind from position 0 can match only at the start, so this is a prefix test. The third slash
    // means an empty host, hence a local file.
    EXPECT_EQ(url->rfind("file:///", 0), 0u) << *url;
    auto r = platform::HttpClient::Get(*url);
    EXPECT_TRUE(r.ok()) << r.message;
    EXPECT_NE(r.body.find("</html>"), std::string::npos) << *url;
  }
  // A player without internet can race.
  EXPECT_TRUE(platform::ConnectivityProbe::IsConnection(s.probeUrl, s.probeMarker));
  EXPECT_EQ(s.probeMarker, AppSettings::BuiltIn().probeMarker);
  EXPECT_EQ(s.probeUrl, AppSettings::BuiltIn().probeUrl);
  EXPECT_EQ(s.httpTimeoutMs, AppSettings::BuiltIn().httpTimeoutMs);
}

class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _savedRoot = platform::AssetRoot();
    _dir = std::filesystem::temp_directory_path() / ("ballspire_settings_" + std::to_string(getpid()));
    std::filesystem::create_directories(_dir / "Web");
    std::filesystem::create_directories(_dir / "Settings");
    std::ofstream(_dir / "Web" / "a page.html") << "<p>a</p>";
    platform::SetAssetRoot(_dir.string());
  }
  void TearDown() override {
    platform::SetAssetRoot(_savedRoot);
    std::filesystem::remove_all(_dir);
  }
  std::filesystem::path _dir;

 private:
  std::string _savedRoot;
};

// An empty expected result stands for a refusal. Each row also checks that exactly one of the
// result and the reason is filled in.
TEST_F(AppSettingsTest, AddressesAreWebOrFileUrlsOrPackagedPages) {
  struct Case {
    const char* in;
    std::string out;
  };
  for (const Case& c :
       {Case{"Web/a page.html", ""},  // a space: refused before anything else
        Case{"https://ballspire.invalid/terms", "https://ballspire.invalid/terms"},
        Case{"HTTP://127.0.0.1:8080/p?q=1", "HTTP://127.0.0.1:8080/p?q=1"},
        Case{"file:///tmp/x.html", "file:///tmp/x.html"},
        Case{"file://localhost/tmp/x.html", "file://localhost/tmp/x.html"}, Case{"file://elsewhere/tmp/x.html", ""},
        Case{"javascript:alert(1)", ""}, Case{"ftp://127.0.0.1/x", ""}, Case{"data:text/html,hi", ""},
        Case{"../etc/passwd", ""}, Case{"Web/../../etc/passwd", ""}, Case{"/etc/passwd", ""},
        Case{"Web/missing.html", ""}, Case{"", ""}, Case{"http://a\r\nHost: b", ""}, Case{"http://[::1", ""}}) {
    std::string problem;
    EXPECT_EQ(ResolveAddress(c.in, &problem), c.out) << c.in;
    EXPECT_EQ(problem.empty(), !c.out.empty()) << c.in << ": " << problem;
  }
  // A # starts the fragment of a URL, so a raw one would cut the path short; it has to come out as
  // %23. The file is renamed because a packaged page must exist to be accepted, as
  // Web/missing.html shows.
  std::rename((_dir / "Web" / "a page.html").c_str(), (_dir / "Web" / "a#page.html").c_str());
  std::string problem;
  EXPECT_EQ(ResolveAddress("Web/a#page.html", &problem), "file://" + (_dir / "Web").string() + "/a%23page.html")
      << problem;
}

TEST_F(AppSettingsTest, BadValuesAreReportedAndKeepThePreviousValue) {
  std::ofstream(_dir / "Web" / "p.html") << "<p>probe</p>";
  AppSettings s = AppSettings::BuiltIn();
  const AppSettings before = s;
  std::vector<std::string> problems;

  EXPECT_FALSE(s.ReadJson("[1, 2]", &problems));
  EXPECT_FALSE(s.ReadJson("{\"termsUrl\": ", &problems));
  EXPECT_EQ(problems.size(), 2u);

  problems.clear();
  // A readable object returns true even when single values are refused. The three problems are the
  // number, the javascript address and the empty marker; the unknown key is passed over silently,
  // and the good values beside them are still taken.
  EXPECT_TRUE(s.ReadJson(R"({"termsUrl": 5, "privacyUrl": "javascript:x", "probeMarker": "",
                             "storeUrl": "https://ballspire.invalid/store", "probeUrl": "Web/p.html", "other": 1})",
                         &problems));
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_EQ(s.termsUrl, before.termsUrl);
  EXPECT_EQ(s.privacyUrl, before.privacyUrl);
  EXPECT_EQ(s.probeMarker, before.probeMarker);
  EXPECT_EQ(s.storeUrl, "https://ballspire.invalid/store");
  EXPECT_EQ(s.probeUrl, "file://" + (_dir / "Web" / "p.html").string());

  problems.clear();
  // Names work with or without the leading dashes, and --seed, which is no setting here, is
  // ignored. Only the gopher address and the empty store address are problems.
  s.ApplyOverrides({{"--probe-url", "http://127.0.0.1:9/probe"},
                    {"probe-marker", "OK"},
                    {"--terms-url", "Web/p.html"},
                    {"--privacy-url", "gopher://x/"},
                    {"--store-url", ""},
                    {"--seed", "42"}},
                   &problems);
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_EQ(s.probeUrl, "http://127.0.0.1:9/probe");
  EXPECT_EQ(s.probeMarker, "OK");
  EXPECT_EQ(s.termsUrl, s.termsUrl.substr(0, 7) + (_dir / "Web" / "p.html").string());
  EXPECT_EQ(s.privacyUrl, before.privacyUrl);
  EXPECT_EQ(s.storeUrl, "https://ballspire.invalid/store");

  // A marker that could never fit in the probe's window would make every player offline.
  problems.clear();
  // 81 characters are refused and 80 accepted, which leaves one problem for the two calls.
  s.ApplyOverrides({{"probe-marker", std::string(81, 'm')}}, &problems);
  s.ApplyOverrides({{"probe-marker", std::string(80, 'm')}}, &problems);
  EXPECT_EQ(problems.size(), 1u);
  EXPECT_EQ(s.probeMarker, std::string(80, 'm'));
}

TEST_F(AppSettingsTest, TheTimeOutIsBoundedAndReachesTheHttpClient) {
  AppSettings s = AppSettings::BuiltIn();
  std::vector<std::string> problems;
  // Five JSON values and the two overrides below are refused, which makes 7 problems. 99999999999
  // does not fit a 32-bit int, and 2e3 is refused although JSON would call it a number.
  for (const char* bad : {R"({"httpTimeoutMs": 0})", R"({"httpTimeoutMs": -5})", R"({"httpTimeoutMs": "fast"})",
                          R"({"httpTimeoutMs": 1.5})", R"({"httpTimeoutMs": 400000})"})
    s.ReadJson(bad, &problems);
  s.ApplyOverrides({{"--http-timeout-ms", "99999999999"}}, &problems);
  s.ApplyOverrides({{"--http-timeout-ms", "2e3"}}, &problems);
  EXPECT_EQ(problems.size(), 7u);
  EXPECT_EQ(s.httpTimeoutMs, AppSettings::BuiltIn().httpTimeoutMs);

  s.ReadJson(R"({"httpTimeoutMs": 4500})", &problems);
  EXPECT_EQ(s.httpTimeoutMs, 4500);
  s.ApplyOverrides({{"--http-timeout-ms", "250"}}, &problems);
  // The list was not cleared, so a count still at 7 means 4500 and 250 were taken without
  // complaint.
  EXPECT_EQ(problems.size(), 7u);

  // SetCurrent changes the client's process-wide defaults, and this fixture does not restore them
  // as NetTest does, so the test has to.
  const platform::HttpOptions saved = platform::HttpClient::DefaultOptions();
  AppSettings::SetCurrent(s);
  EXPECT_EQ(platform::HttpClient::DefaultOptions().totalTimeoutMs, 250);
  EXPECT_EQ(platform::HttpClient::DefaultOptions().connectTimeoutMs, 250);
  EXPECT_EQ(AppSettings::Current().httpTimeoutMs, 250);
  platform::HttpClient::SetDefaultOptions(saved);
}

TEST_F(AppSettingsTest, AMissingOrBrokenFileFallsBackToTheBuiltInValues) {
  EXPECT_EQ(AppSettings::LoadPackaged().termsUrl, AppSettings::BuiltIn().termsUrl);
  // Opening an ofstream empties the file, so the valid JSON written below fully replaces this
  // broken text.
  std::ofstream(_dir / "Settings" / "AppSettings.json") << "{ not json";
  EXPECT_EQ(AppSettings::LoadPackaged().probeMarker, AppSettings::BuiltIn().probeMarker);
  std::ofstream(_dir / "Settings" / "AppSettings.json") << R"({"probeMarker": "here"})";
  EXPECT_EQ(AppSettings::LoadPackaged().probeMarker, "here");
}

}  // namespace
