// The advert wrapper's data file, its identifiers and the test-device utility.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/device/Vibrator.h"
#include "services/AdvertisementUtility.h"
#include "services/OrvoAdvertisementDataHandler.h"

namespace {

namespace fs = std::filesystem;
using ORVO::Advertisement::BannerType;
using ORVO::Advertisement::OrvoAdvertisementDataHandler;
using ORVO::Advertisement::Utility::AdvertisementUtility;

// Exercises MD5 hashing, the test-device identifier built on it, and the loading of the four
// advert identifiers from JSON. The hashing test compares with fixed digests, and the identifier
// test points the host activity's resolver at files in a temporary folder. The data tests share a
// fixture that moves the asset root to a folder of their own, so the handler reads what a test
// writes there as packaged data. The asset root, the asset cache, the log listener and the
// handler's loaded data outlive a test, so the fixture restores or clears them afterwards.
TEST(AdvertisementUtilityTest, Md5OfKnownTextsIsThirtyTwoLowerCaseDigits) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},  // a leading zero digit is kept
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"Ballspire \xc3\xbc", "08610f89d4554adf94e031c0a13307fc"},  // the UTF-8 bytes
      // longer than a block, and padded into a second one
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(AdvertisementUtility::CreateMd5Sum(c.text), c.digest) << c.text;
}

TEST(AdvertisementUtilityTest, TestDeviceIdIsTheUpperCaseMd5OfTheMachineId) {
  // The process id in the name keeps test programs that run side by side out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("ballspire-machine-id-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of the statement,
  // before the resolver reads it.
  std::ofstream(dir / "machine-id") << "3d1219c7c4c5404aaa1f6d2a48adfda4\n";
  std::ofstream(dir / "broken") << "not an identifier\n";
  platform::ContentResolver* resolver = platform::HostActivity::currentActivity()->GetContentResolver();
  // The first file that holds an identifier wins; a broken or missing one is passed over.
  resolver->SetMachineIdFiles({(dir / "missing").string(), (dir / "broken").string(), (dir / "machine-id").string()});
  EXPECT_EQ(AdvertisementUtility::TestDeviceIdCratetor(), "5391A1BFD9D27C1AF7B3E60F679DFA38");
  // Without any identifier it is the digest of nothing, never a crash.
  resolver->SetMachineIdFiles({(dir / "missing").string()});
  EXPECT_EQ(AdvertisementUtility::TestDeviceIdCratetor(), "D495655882F9D46F63A4F23FEACB0C09");
  // The resolver belongs to the current activity and outlives this test, so it must not keep paths
  // into the folder deleted next.
  resolver->SetMachineIdFiles({});
  fs::remove_all(dir);
}

// The data file read from a packaged folder of the test's own.
class AdvertisementDataTest : public ::testing::Test {
 protected:
  // The old root is saved before it is replaced, and the cache is cleared after the switch so that
  // nothing loaded under the old root answers for the new one.
  void SetUp() override {
    _saved = platform::AssetRoot();
    _dir = fs::temp_directory_path() / ("ballspire-advert-data-" + std::to_string(getpid()));
    fs::create_directories(_dir / "ORVO");
    platform::SetAssetRoot(_dir.string());
    platform::Assets::ClearCache();
    // The callback captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    _listener = platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
      if (t == platform::LogType::Warning) warnings += m + "\n";
      if (t == platform::LogType::Error) errors += m + "\n";
    });
  }
  void TearDown() override {
    platform::Log::RemoveListener(_listener);
    platform::SetAssetRoot(_saved);
    platform::Assets::ClearCache();
    // The loaded data is static; left in place, it would give the next test identifiers it did not
    // load.
    OrvoAdvertisementDataHandler::advertisementData.reset();
    fs::remove_all(_dir);
  }
  // Clearing the cache makes the next load read the new text; without it, a second Write in one
  // test could be answered with the first text.
  void Write(const std::string& text) {
    std::ofstream(_dir / "ORVO" / "OrvoAdvertisementData.json") << text;
    platform::Assets::ClearCache();
  }
  void Remove() {
    fs::remove(_dir / "ORVO" / "OrvoAdvertisementData.json");
    platform::Assets::ClearCache();
  }
  // Messages are gathered one per line and grow until a test clears them.
  std::string warnings, errors;

 private:
  std::string _saved;
  fs::path _dir;
  int _listener = 0;
};

// The extra member "other" is neither a string nor a known name, and the empty warnings at the end
// show that it is passed over silently.
TEST_F(AdvertisementDataTest, FourStringMembersAreTheIdentifiers) {
  Write(R"({"Android_Banner_AppliId": "app", "Android_Banner_UnitId_Banner": "strip",
            "Android_Banner_UnitId_Rectangle": "rect", "Android_Video_UnitId": "video", "other": 3})");
  ASSERT_TRUE(OrvoAdvertisementDataHandler::LoadAppToken());
  EXPECT_EQ(OrvoAdvertisementDataHandler::GetBannerAppId(), "app");
  EXPECT_EQ(OrvoAdvertisementDataHandler::GetBannerId(BannerType::BANNER), "strip");
  EXPECT_EQ(OrvoAdvertisementDataHandler::GetBannerId(BannerType::RECTANGLE), "rect");
  EXPECT_EQ(OrvoAdvertisementDataHandler::GetBannerId(static_cast<BannerType>(2)), std::nullopt)
      << "a banner type other than BANNER or RECTANGLE has no identifier";
  EXPECT_EQ(OrvoAdvertisementDataHandler::GetVideoId(), "video");
  EXPECT_EQ(warnings, "");
}

TEST_F(AdvertisementDataTest, BadDataTurnsTheAdvertsOffWithAWarningNamingTheFault) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* said;
  };
  // The three valid members come without braces, so that the cases can put a good, a wrong or no
  // application id in front of them.
  const char* full =
      R"("Android_Banner_UnitId_Banner": "b", "Android_Banner_UnitId_Rectangle": "r", "Android_Video_UnitId": "v")";
  const std::string missing = std::string("{") + full + "}";
  const std::string number = std::string(R"({"Android_Banner_AppliId": 12, )") + full + "}";
  const Case cases[] = {
      {"no file", nullptr, "is missing"},
      {"malformed", "{\"Android_Banner_AppliId\": ", "not valid JSON"},
      {"not an object", "[\"app\", \"b\", \"r\", \"v\"]", "not a JSON object"},
      {"member missing", missing.c_str(), "member \"Android_Banner_AppliId\" is missing"},
      {"member not a string", number.c_str(), "member \"Android_Banner_AppliId\" is not a string"},
  };
  for (const Case& c : cases) {
    // Good data first, so the case shows that a bad read replaces it with none.
    Write(std::string(R"({"Android_Banner_AppliId": "a", )") + full + "}");
    ASSERT_TRUE(OrvoAdvertisementDataHandler::LoadAppToken());
    if (c.text)
      Write(c.text);
    else
      Remove();
    // The good load comes first, so clearing here leaves just the messages of the bad read to
    // search.
    warnings.clear();
    EXPECT_FALSE(OrvoAdvertisementDataHandler::LoadAppToken()) << c.name;
    EXPECT_EQ(OrvoAdvertisementDataHandler::advertisementData, nullptr) << c.name;
    // With no data the getters still answer: the application and video ids are empty strings,
    // while a banner id is nullopt.
    EXPECT_EQ(OrvoAdvertisementDataHandler::GetBannerAppId(), "") << c.name;
    EXPECT_EQ(OrvoAdvertisementDataHandler::GetBannerId(BannerType::BANNER), std::nullopt) << c.name;
    EXPECT_EQ(OrvoAdvertisementDataHandler::GetVideoId(), "") << c.name;
    EXPECT_NE(warnings.find(c.said), std::string::npos) << c.name << ": " << warnings;
    EXPECT_NE(warnings.find("adverts are off"), std::string::npos) << c.name;
  }
  // Errors are not cleared between the cases, so this one check covers all five bad reads.
  EXPECT_EQ(errors, "") << "bad advert data must not freeze the game on the error layer";
}

}  // namespace
