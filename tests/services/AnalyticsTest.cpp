// The attribution analytics: one JSON line per event beside the save, nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/analytics/Analytics.h"
#include "platform/core/Log.h"
#include "platform/storage/Prefs.h"
#include "support/ScopedTz.h"

namespace {

namespace fs = std::filesystem;

// Checks the event log that analytics writes as JSON lines into the folder where the preferences
// are opened. The fixture opens the preferences in a temporary folder, the tests send tokens
// through the tracker, and the file is then parsed back line by line. The time format is tested
// apart from the file, by building a line for a fixed moment in several time zones.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ballspire-analytics-" + std::to_string(getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(platform::Prefs::Open(dir.string()));
    platform::Analytics::Install(nullptr);
  }
  void TearDown() override {
    // The preferences are closed before their folder is deleted.
    platform::Prefs::Close();
    platform::Analytics::Install(nullptr);
    fs::remove_all(dir);
  }
  // Parsing without exceptions turns a malformed line into a discarded value, which then fails the
  // is_object check. A file that was not created gives an empty list.
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / platform::LocalEventLog::FILE_NAME);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
  }
  fs::path dir;
};

TEST_F(AnalyticsTest, EachEventIsOneLineBesideTheSave) {
  for (const char* token : {"qa7tzm", "w3kbfx", "h5rduy"}) platform::Analytics::TrackEvent(token);
  const auto lines = Lines();
  // This has to stop the test on a mismatch, since the loop below indexes three entries.
  ASSERT_EQ(lines.size(), 3u);
  // The offset must be numeric, as in 2024-05-02T14:03:07.000+05:30; a trailing "Z" would not
  // match.
  const std::regex localTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
  const char* tokens[3] = {"qa7tzm", "w3kbfx", "h5rduy"};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(lines[i].is_object()) << i;
    EXPECT_EQ(lines[i].size(), 3u) << "token, time and version, nothing more";
    EXPECT_EQ(lines[i]["token"], tokens[i]);
    EXPECT_EQ(lines[i]["version"], BALLSPIRE_VERSION);
    EXPECT_TRUE(std::regex_match(lines[i]["time"].get<std::string>(), localTime)) << lines[i]["time"];
  }
}

TEST_F(AnalyticsTest, SomethingThatIsNotATokenIsRefused) {
  int warnings = 0;
  const int id = platform::Log::AddListener([&](const std::string&, const std::string&, platform::LogType t) {
    warnings += t == platform::LogType::Warning;
  });
  // The last two have the right length of six, so it is the quote and the line break themselves
  // that are refused; a raw line break would split an event over two lines.
  for (const char* bad : {"", "qa7tz", "qa7tzmx", "QA7TZM", "qa\"tzm", "qa7\ntz"}) platform::Analytics::TrackEvent(bad);
  // The listener holds a reference to the local counter, so it is removed before the counter goes
  // out of scope.
  platform::Log::RemoveListener(id);
  EXPECT_EQ(warnings, 6);
  EXPECT_TRUE(Lines().empty());
}

TEST(LocalEventLogTest, TheTimeIsLocalWithItsOffset) {
  struct Case {
    const char* zone;
    const char* time;
  };
  const Case cases[] = {{"UTC", "2024-05-02T14:03:07.000+00:00"},
                        {"Asia/Kolkata", "2024-05-02T14:03:07.000+05:30"},
                        {"America/St_Johns", "2024-05-02T14:03:07.000-02:30"}};  // summer time
  for (const Case& c : cases) {
    // The zone has to be in force while the line is built, because the offset is worked out from
    // it and the moment itself is given as local time.
    ScopedTz tz(c.zone);
    const platform::DateTime t(2024, 5, 2, 14, 3, 7, platform::DateTimeKind::Local);
    EXPECT_EQ(nlohmann::json::parse(platform::LocalEventLog::Line("qa7tzm", t))["time"], c.time) << c.zone;
  }
}

}  // namespace
