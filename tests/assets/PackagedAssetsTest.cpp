// The packaged folder the build made: everything the game asks for is there and loads, the
// models have the sizes the race expects, the sounds are clean, and generating is reproducible.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "content/AssetCatalogue.h"
#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"

namespace fs = std::filesystem;
using platform::Assets;
namespace cat = catalogue;

namespace {

// Runs the asset loaders, the game's own binary and the asset generator, and judges what comes
// back. Several tests walk the catalogue instead of a fixed list, so a new entry of a known kind
// is checked without touching this code. Models, sprites and sounds are measured after decoding,
// while the command and generator tests start real processes and look at exit statuses and output.
// The cache is cleared on both sides of a test, so that one test is not served what another has
// loaded.
class PackagedAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override { Assets::ClearCache(); }
  void TearDown() override { Assets::ClearCache(); }
};

TEST_F(PackagedAssetsTest, EveryAddressedAssetLoads) {
  for (const auto& e : catalogue::AssetCatalogue()) {
    SCOPED_TRACE(e.path);
    switch (e.kind) {
      case catalogue::AssetKind::AudioClip: EXPECT_TRUE(Assets::LoadAudioClip(e.path)); break;
      case catalogue::AssetKind::ObjectTemplate: {
        auto model = Assets::LoadModel(e.path);
        // A failed ASSERT leaves the whole test, so a model that does not load hides the entries
        // after it; the EXPECT checks let the walk go on.
        ASSERT_TRUE(model);
        for (const auto& part : model->parts)
          if (!part.material.texturePath.empty()) {
            EXPECT_TRUE(Assets::LoadImage(part.material.texturePath)) << part.material.texturePath;
          }
        EXPECT_TRUE(Assets::LoadObjectTemplate(e.path));
        break;
      }
      case catalogue::AssetKind::SpriteSheet: EXPECT_TRUE(Assets::LoadAllSprites(e.path)); break;
      case catalogue::AssetKind::Text: EXPECT_TRUE(Assets::LoadText(e.path)); break;
      // A font only has to be found on disk; its contents are not parsed here.
      case catalogue::AssetKind::Font: EXPECT_FALSE(platform::FindAssetFile(e.path, {}).empty()); break;
    }
  }
  // The fonts travel with their licences.
  for (const char* licence :
       {"Font/LeagueSpartan-Black.copyright", "Font/DejaVuSans-Bold.copyright", "Font/DejaVuSans.copyright"})
    EXPECT_FALSE(platform::FindAssetFile(licence, {}).empty()) << licence;
}

TEST_F(PackagedAssetsTest, AssetsCommandListsEverythingAndFailsOnAMissingOne) {
  std::string cmd = std::string(BALLSPIRE_BINARY) + " assets > /dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  // A copy of the folder without one sound.
  fs::path copy = fs::temp_directory_path() / ("ballspire_pkg_" + std::to_string(::getpid()));
  // The process id keeps parallel runs apart, but ids are reused, so a leftover folder of the same
  // name is removed before copying.
  fs::remove_all(copy);
  fs::copy(platform::AssetRoot(), copy, fs::copy_options::recursive);
  fs::remove(copy / "Sound/SE/Game07/s_05.wav");
  // The output lands inside the copied folder, so the final remove_all takes it away too.
  std::string out = (copy / "out.txt").string();
  cmd = std::string(BALLSPIRE_BINARY) + " assets --asset-dir " + copy.string() + " > " + out + " 2>&1";
  int status = std::system(cmd.c_str());
  // std::system gives a wait status, not an exit code. WEXITSTATUS only means something after
  // WIFEXITED, and a child ended by a signal must not pass for one that reported a missing asset
  // with 1.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  std::ifstream in(out);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Sound/SE/Game07/s_05 is missing"), std::string::npos) << text;
  fs::remove_all(copy);
}

TEST_F(PackagedAssetsTest, SkinIconsFollowTheIconSceneLayout) {
  auto sheet = Assets::LoadAllSprites(cat::SKIN_ICON_SHEET);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->image.width, 2048);
  EXPECT_EQ(sheet->image.height, 1024);
  // Asserted, because the loop indexes the sprites by skin number.
  ASSERT_EQ(sheet->sprites.size(), size_t(cat::SKIN_MAX));
  for (int i = 0; i < cat::SKIN_MAX; ++i) {
    const auto& r = sheet->sprites[size_t(i)];
    EXPECT_EQ(r.name, cat::SKIN_MODEL_NAMES[i]);
    // Rows of 32 from the bottom-left corner; the image's rows run down.
    EXPECT_EQ(r.x, 64 * (i % 32)) << i;
    // Skin 0 sits at x 0, y 960; skin 33 is the second cell of the second row up, at x 64, y 1024
    // - 128 = 896.
    EXPECT_EQ(r.y, 1024 - 64 * (i / 32 + 1)) << i;
    EXPECT_EQ(r.width, 64);
    // Something is drawn in every cell.
    int opaque = 0;
    // Counts pixels whose alpha, the fourth byte of each RGBA group, is above half. A cell has 64
    // x 64 = 4096 pixels, so more than 400 asks for roughly a tenth of it to be drawn.
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) opaque += sheet->image.rgba[(size_t(y) * 2048 + x) * 4 + 3] > 128;
    EXPECT_GT(opaque, 400) << i;
  }
}

struct Bounds {
  // The corners start inside out, so the first vertex replaces both. A model without vertices
  // keeps lo above hi and then fails the minimum width check for balls and the height checks for
  // cells.
  platform::Vec3 lo{1e9f}, hi{-1e9f};
  size_t triangles = 0;
};
Bounds Measure(const platform::ModelData& m) {
  Bounds b;
  for (const auto& p : m.parts) {
    for (auto v : p.mesh.positions) b.lo = glm::min(b.lo, v), b.hi = glm::max(b.hi, v);
    b.triangles += p.mesh.indices.size() / 3;
  }
  return b;
}

TEST_F(PackagedAssetsTest, SkinModelsHaveTheRaceSizes) {
  for (int i = 0; i < cat::SKIN_MAX; ++i) {
    std::string path = std::string(cat::SKIN_MODEL_CMN_PATH) + cat::SKIN_MODEL_NAMES[i];
    SCOPED_TRACE(path);
    auto model = Assets::LoadModel(path);
    ASSERT_TRUE(model);
    Bounds b = Measure(*model);
    if (i < cat::SKIN_BALL_MAX) {
      // A ball of radius 0.25 about its centre.
      float reach = std::max(glm::length(glm::max(glm::abs(b.lo), glm::abs(b.hi))), 0.0f);
      // The largest distance from the origin to any of the six faces of the box, so a ball of the
      // right size that is off centre fails as well. 0.0005 is left for rounding.
      EXPECT_LE(std::max({-b.lo.x, -b.lo.y, -b.lo.z, b.hi.x, b.hi.y, b.hi.z}), 0.2505f);
      // Keeps a shrunken model from passing the upper limit: the full diameter is 0.5, and at
      // least 0.4 of it must be reached across or upwards.
      EXPECT_GE(std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y), 0.4f);
      EXPECT_GT(reach, 0.2f);
      EXPECT_LE(b.triangles, 1600u);
    } else {
      // One tower cell: a unit high, 22.5 degrees of arc at radius 8/pi along z, centred on the surface.
      EXPECT_NEAR(b.lo.y, -0.5f, 1e-3f);
      EXPECT_NEAR(b.hi.y, 0.5f, 1e-3f);
      // The tower's axis lies at x = -R, about -2.546, so adding R to x gives the position
      // relative to the axis and atan2 the angle around it. 22.5 degrees is pi/8, which at radius
      // 8/pi makes an arc of exactly 1 unit; half of it, 11.25 degrees, lies on each side.
      float R = 8.0f / platform::PI, widest = 0;
      for (const auto& p : model->parts)
        for (auto v : p.mesh.positions)
          widest = std::max(widest, std::fabs(std::atan2(v.z, v.x + R)) * platform::RAD2DEG);
      EXPECT_NEAR(widest, 11.25f, 0.05f);
      EXPECT_NEAR(b.hi.x, 0.5f, 1e-3f);
      EXPECT_LE(b.triangles, 600u);
    }
  }
}

TEST_F(PackagedAssetsTest, SoundsAreCleanAndPeakNearMinus3Db) {
  std::map<std::string, float> lengths;
  for (const cat::CatalogueEntry& e : cat::AssetCatalogue()) {
    if (e.kind != cat::AssetKind::AudioClip) continue;
    const std::string& path = e.path;
    SCOPED_TRACE(path);
    std::vector<unsigned char> bytes;
    platform::WavData wav;
    std::string error;
    // Reads the file itself instead of going through Assets, so the checks see the stored rate,
    // channels and samples. Catalogue paths carry no extension, hence the .wav.
    ASSERT_TRUE(platform::ReadFileBytes(platform::FindAssetFile(path, {".wav"}), bytes));
    ASSERT_TRUE(platform::ParseWav(bytes, wav, error)) << error;
    EXPECT_EQ(wav.frequency, 44100);
    EXPECT_EQ(wav.channels, 1);
    int peak = 0;
    for (int16_t v : wav.samples) peak = std::max(peak, std::abs(int(v)));
    // -3 dB is about 0.708 of full scale, a peak near 23200; the tolerance allows roughly 21900 to
    // 24570. A silent file gives minus infinity and fails.
    double db = 20.0 * std::log10(peak / 32767.0);
    EXPECT_NEAR(db, -3.0, 0.5);
    EXPECT_LT(peak, 32767);  // nothing clipped
    // Both ends start and stop at silence (no click), and the fades are smooth.
    EXPECT_LE(std::abs(wav.samples.front()), 64);
    EXPECT_LE(std::abs(wav.samples.back()), 64);
    // 22 samples are about half a millisecond at 44100 Hz. With a peak of 23200 none of them may
    // exceed 4640, so a sound that jumps to full level at either end is caught.
    for (size_t k = 0; k < 22; ++k) {
      EXPECT_LE(std::abs(wav.samples[k]), peak / 5) << "start " << k;
      EXPECT_LE(std::abs(wav.samples[wav.samples.size() - 1 - k]), peak / 5) << "end " << k;
    }
    lengths[path] = wav.length();
    EXPECT_GE(wav.length(), 0.04f);
  }
  // If the jingle were not in the catalogue, operator[] would add it with length 0 and this check
  // would fail.
  EXPECT_NEAR(lengths["Sound/SE/Game07/s_10"], 3.0f, 0.5f);  // the clear jingle
  for (auto& [path, len] : lengths)
    if (path != "Sound/SE/Game07/s_10") {
      EXPECT_LE(len, 1.0f) << path;
    }
}

TEST_F(PackagedAssetsTest, AdvertDataIsAnObjectOfFourStrings) {
  auto text = Assets::LoadText(cat::ADVERT_DATA);
  ASSERT_TRUE(text);
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object, so
  // the next line reports it as an ordinary failure.
  auto doc = nlohmann::json::parse(text->text, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  // Together with the key checks below, a size of four rules out any extra key.
  EXPECT_EQ(doc.size(), 4u);
  for (const char* key : {"Android_Banner_AppliId", "Android_Banner_UnitId_Banner", "Android_Banner_UnitId_Rectangle",
                          "Android_Video_UnitId"})
    EXPECT_TRUE(doc.contains(key) && doc[key].is_string()) << key;
}

// Two runs of the generator write the same bytes.
TEST_F(PackagedAssetsTest, GeneratorIsReproducible) {
  // The generator is expected next to the game binary.
  fs::path gen = fs::path(BALLSPIRE_BINARY).parent_path() / "ballspire-assetgen";
  ASSERT_TRUE(fs::exists(gen)) << gen;
  fs::path base = fs::temp_directory_path() / ("ballspire_gen_" + std::to_string(::getpid()));
  fs::remove_all(base);
  // Ends with the output redirection, so it has to stay last on the command line.
  std::string args =
      " --display-font /usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"
      " --fallback-font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
      " --body-font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
      " --display-licence /usr/share/doc/fonts-league-spartan/copyright"
      " --fallback-licence /usr/share/doc/fonts-dejavu-core/copyright > /dev/null";
  for (const char* run : {"a", "b"})
    ASSERT_EQ(std::system((gen.string() + " --out " + (base / run).string() + args).c_str()), 0);
  size_t files = 0;
  for (auto& entry : fs::recursive_directory_iterator(base / "a")) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), base / "a");
    std::vector<unsigned char> a, b;
    ASSERT_TRUE(platform::ReadFileBytes(entry.path().string(), a));
    ASSERT_TRUE(platform::ReadFileBytes((base / "b" / rel).string(), b)) << rel;
    // Compared as a bool so that a mismatch prints the file's name and not the bytes of both
    // files.
    EXPECT_TRUE(a == b) << rel;
    ++files;
  }
  // Without a minimum, a generator that wrote nothing would pass, as the loop would have nothing
  // to compare.
  EXPECT_GT(files, 100u);
  fs::remove_all(base);
}

}  // namespace
