// The loader against small files of our own: hits, misses, the cache, releasing, bad files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetPaths.h"
#include "platform/assets/Assets.h"
#include "platform/core/Core.h"

namespace fs = std::filesystem;
using platform::Assets;

namespace {

// Gives each test an empty asset folder and an empty cache, and gathers the warnings logged while
// it runs. The asset root, the cache, the log listeners and the template builder are shared by the
// whole process, so TearDown() has to put each of them back.
class AssetLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _saved = platform::AssetRoot();
    // The process id keeps simultaneous runs apart, and the test name keeps the tests of one run
    // apart.
    _dir = fs::temp_directory_path() / ("ballspire_assets_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left under the same name by a run that stopped early would otherwise show up in this
    // test.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    platform::SetAssetRoot(_dir.string());
    // Assets cached by an earlier test would spoil the CachedCount() checks and could answer for
    // files that this folder lacks.
    Assets::ClearCache();
    _listener = platform::Log::AddListener([this](const std::string& m, const std::string&, platform::LogType t) {
      if (t == platform::LogType::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it must be gone before the fixture is destroyed.
    platform::Log::RemoveListener(_listener);
    Assets::ClearCache();
    // A builder set by a test may capture that test's locals, which no longer exist at this point.
    Assets::SetTemplateBuilder(nullptr);
    platform::SetAssetRoot(_saved);
    fs::remove_all(_dir);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::path p = _dir / rel;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before a loader opens it.
    std::ofstream(p, std::ios::binary) << text;
  }
  // A real PNG from the packaged folder, so the test needs no encoder of its own.
  void CopyPng(const std::string& rel) {
    fs::path p = _dir / rel;
    fs::create_directories(p.parent_path());
    // _saved is the packaged folder; AssetRoot() already names the temporary one by the time a
    // test calls this.
    fs::copy_file(fs::path(_saved) / "icon_0.png", p, fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> warnings;

 private:
  std::string _saved;
  fs::path _dir;
  int _listener = 0;
};

// PNG files built here (zlib "stored" blocks, no compressor needed) in the forms a decoder must
// turn into 8-bit RGBA: palettes with transparency, grey, grey with alpha, 16-bit, interlaced.
uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied just for the set bits, without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}
// Most significant byte first, the order PNG uses for its lengths, sizes and checksums and zlib
// for its Adler-32.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Chunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, while the CRC covers the type and the data.
  return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}
// `scanlines`: each row already starts with its filter byte (0).
std::string Png(uint32_t w, uint32_t h, int depth, int colourType, const std::string& scanlines,
                const std::string& extraChunks = "", int interlace = 0) {
  std::string z = "\x78\x01\x01";  // zlib header, then one final stored block
  // A stored block has a 16-bit length, so the scanlines of a test picture may take at most 65535
  // bytes.
  const auto n = static_cast<uint16_t>(scanlines.size());
  // Deflate wants the length low byte first, followed by its ones' complement; a decoder rejects
  // the block if the two disagree.
  z += {static_cast<char>(n & 0xFF), static_cast<char>(n >> 8), static_cast<char>(~n & 0xFF),
        static_cast<char>((~n >> 8) & 0xFF)};
  z += scanlines;
  uint32_t a = 1, b = 0;
  // Adler-32 of the uncompressed bytes: a is 1 plus their sum, b is the sum of the successive
  // values of a, both modulo 65521.
  for (unsigned char c : scanlines) a = (a + c) % 65521, b = (b + a) % 65521;
  z += Be32((b << 16) | a);
  std::string ihdr = Be32(w) + Be32(h);
  // The two zeros are the compression and filter methods, for which PNG defines no other value.
  ihdr += {static_cast<char>(depth), static_cast<char>(colourType), 0, 0, static_cast<char>(interlace)};
  // The extra chunks go between header and picture data because a palette and its transparency
  // must come before the first IDAT.
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + extraChunks + Chunk("IDAT", z) + Chunk("IEND", "");
}
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Each v line has a colour after its position: red, green, blue. The corners of the face are
// position/texture/normal numbers that count from 1.
const char* TRIANGLE_OBJ =
    "mtllib tri.mtl\nv 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
    "usemtl Red\nf 1/1/1 2/2/1 3/3/1\n";
// The texture path is relative to the .mtl file, so it points into Prefab/Tex when the model lies
// in Prefab.
const char* TRIANGLE_MTL = "newmtl Red\nKd 1 0 0\nd 0.5\nNs 500\nmap_Kd Tex/tri.png\n";

TEST_F(AssetLoaderTest, ModelLoadsWithMaterialTextureAndLeftHandedWinding) {
  Write("Prefab/tri.obj", TRIANGLE_OBJ);
  Write("Prefab/tri.mtl", TRIANGLE_MTL);
  CopyPng("Prefab/Tex/tri.png");
  auto model = Assets::LoadModel("Prefab/tri");
  ASSERT_TRUE(model);
  ASSERT_EQ(model->parts.size(), 1u);
  const auto& part = model->parts[0];
  EXPECT_EQ(part.material.name, "Red");
  // Kd gives the colour and d the alpha; a d below 1 must also mark the material as transparent.
  EXPECT_EQ(part.material.color, platform::Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(part.material.transparent);
  EXPECT_FLOAT_EQ(part.material.glossiness, 0.5f);
  // The expected path starts at the asset root and has no extension, the form in which the Load
  // functions take paths.
  EXPECT_EQ(part.material.texturePath, "Prefab/Tex/tri");
  const auto& m = part.mesh;
  ASSERT_EQ(m.indices.size(), 3u);
  ASSERT_EQ(m.colors.size(), 3u);
  // z is mirrored and the winding reversed: the front (clockwise) normal agrees with the file's normal.
  platform::Vec3 a = m.positions[m.indices[0]], b = m.positions[m.indices[1]], c = m.positions[m.indices[2]];
  // The cross product follows the index order, so a positive dot product with the stored normal
  // shows that winding and normals were converted together. Mirroring z without reversing the
  // winding would make it negative.
  platform::Vec3 face = glm::cross(b - a, c - a);
  EXPECT_GT(glm::dot(face, m.normals[m.indices[0]]), 0.0f);
  EXPECT_FLOAT_EQ(m.normals[0].z, -1.0f);
  // v runs down from the image's top row.
  EXPECT_FLOAT_EQ(m.uvs[0].y, 1.0f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(AssetLoaderTest, MissingPiecesOfAModelWarnButTheModelStillLoads) {
  Write("Prefab/tri.obj", TRIANGLE_OBJ);  // its .mtl and texture are absent
  auto model = Assets::LoadModel("Prefab/tri");
  ASSERT_TRUE(model);
  // Without its .mtl file the part falls back to plain white instead of the Kd red.
  EXPECT_EQ(model->parts[0].material.color, platform::Color::White());
  EXPECT_FALSE(warnings.empty());
}

TEST_F(AssetLoaderTest, EveryKindAnswersNoneForMissingAndEscapingPaths) {
  // This file really exists under the root, so a loader that just dropped the ".." from
  // "../inside" would find it.
  Write("inside.txt", "x");
  // A plain miss, a step above the root, an absolute path, an empty path, and one that climbs out
  // from a subfolder.
  for (const char* path : {"Nothing/here", "../inside", "/etc/passwd", "", "Sound/../../etc/passwd"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Assets::LoadAudioClip(path));
    EXPECT_FALSE(Assets::LoadModel(path));
    EXPECT_FALSE(Assets::LoadObjectTemplate(path));
    EXPECT_FALSE(Assets::LoadAllSprites(path));
    EXPECT_FALSE(Assets::LoadImage(path));
    EXPECT_FALSE(Assets::LoadText(path));
  }
  EXPECT_TRUE(warnings.empty());  // a missing asset is the caller's to report
  // Misses must not be remembered either, or failed requests would fill the cache.
  EXPECT_EQ(Assets::CachedCount(), 0u);
}

TEST_F(AssetLoaderTest, MalformedFilesWarnAndAnswerNone) {
  struct Case {
    const char* file;
    const char* text;
    const char* path;
    // Picks the loader: 0 for a model, 1 for sprites, 2 for a sound.
    int kind;
  };
  const Case cases[] = {
      {"m1.obj", "v 0 0\nf 1 2 3\n", "m1", 0},                          // short vertex
      {"m2.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "m2", 0},      // index past the end
      {"m3.obj", "v 0 0 0\nv 1 0 nan\nv 0 1 0\nf 1 2 3\n", "m3", 0},    // not a finite number
      {"m4.obj", "v 0 0 0\n", "m4", 0},                                 // no faces
      {"m5.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/x 2 3\n", "m5", 0},    // malformed corner
      {"m6.obj", "v 0 0 0\nv 1 0 +1\nv 0 1 0\nf 1 2 3\n", "m6", 0},     // a '+' sign
      {"m7.obj", "v 0 0 0\nv 1 0 0x1p0\nv 0 1 0\nf 1 2 3\n", "m7", 0},  // hexadecimal
      {"m8.obj", "v 0 0 0\nv 1 0 1e99\nv 0 1 0\nf 1 2 3\n", "m8", 0},   // out of range
      {"s1.png", "not a png at all", "s1", 1},
      {"a1.wav", "RIFF\x10\0\0\0WAVEjunk", "a1", 2},
      {"a2.wav", "hello", "a2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Cleared for each case, so that the count below belongs to this file alone.
    warnings.clear();
    Write(c.file, c.text);
    bool loaded = c.kind == 0   ? bool(Assets::LoadModel(c.path))
                  : c.kind == 1 ? bool(Assets::LoadAllSprites(c.path))
                                : bool(Assets::LoadAudioClip(c.path));
    EXPECT_FALSE(loaded);
    // Exactly one warning per bad file. This is an ASSERT because the next line reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
  }
}

TEST(DecodePngTest, EveryFormDecodesToPlainRgbaAndBrokenFilesFailCleanly) {
  using V = std::vector<uint8_t>;
  // Interlaced 3 x 3: the seven passes of the pattern, pixel (x, y) = (80x, 80y, 7, 255 - x - y).
  std::string passes;
  // Each pass is first x, first y, x step, y step. In a 3 x 3 picture the second pass has no
  // columns and the third no rows; the others hold 1, 1, 2, 2 and 3 pixels, nine in all.
  const int starts[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  V grid;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) grid.insert(grid.end(), {uint8_t(x * 80), uint8_t(y * 80), 7, uint8_t(255 - x - y)});
  for (const auto& p : starts)
    for (int y = p[1]; y < 3; y += p[3]) {
      // A pass without columns adds no bytes at all, not even the filter bytes of its rows.
      if (p[0] >= 3) break;
      passes += '\0';
      for (int x = p[0]; x < 3; x += p[2]) passes.append(reinterpret_cast<const char*>(&grid[(y * 3 + x) * 4]), 4);
    }
  struct Case {
    const char* name;
    std::string file;
    int w, h;
    V rgba;
  };
  // Strings with zero bytes are given an explicit length, since a plain literal would end at the
  // first one. In the palette case the row is a filter byte and the indices 0 and 1; tRNS has one
  // entry, 0x80, so the first colour gets alpha 128 and the second stays at 255.
  const Case cases[] = {
      {"palette with transparency",
       Png(2, 1, 8, 3, std::string("\0\0\1", 3), Chunk("PLTE", "\x0a\x14\x1e\xc8\x64\x32") + Chunk("tRNS", "\x80")), 2,
       1, V{10, 20, 30, 128, 200, 100, 50, 255}},
      {"grey", Png(2, 1, 8, 0, std::string("\0\0\xc8", 3)), 2, 1, V{0, 0, 0, 255, 200, 200, 200, 255}},
      {"grey with alpha", Png(1, 1, 8, 4, std::string("\0\x4d\x63", 3)), 1, 1, V{77, 77, 77, 99}},
      {"16-bit: the high byte", Png(1, 1, 16, 2, std::string("\0\x12\x34\xab\xcd\xff\x00", 7)), 1, 1,
       V{0x12, 0xab, 0xff, 255}},
      {"interlaced", Png(3, 3, 8, 6, passes, "", 1), 3, 3, grid},
  };
  for (const Case& c : cases) {
    platform::ImageData img;
    std::string error;
    ASSERT_TRUE(platform::DecodePng(Bytes(c.file), img, error)) << c.name << ": " << error;
    EXPECT_EQ(img.width, c.w) << c.name;
    EXPECT_EQ(img.height, c.h) << c.name;
    EXPECT_EQ(img.rgba, c.rgba) << c.name;
  }
  const std::string good = Png(2, 1, 8, 0, std::string("\0\0\xc8", 3));
  // The closing chunk takes 12 bytes and the CRC of the data chunk 4, so cutting 20 also removes
  // the last 4 bytes of the zlib stream. The third file has 2 bytes where its row needs 3: the
  // filter byte and two pixels.
  const std::string broken[] = {
      good.substr(0, good.size() - 20),                         // cut inside the picture data
      Png(100000, 100000, 8, 6, std::string(10, '\0')),         // absurd size: refused before any allocation
      Png(2, 1, 8, 0, std::string("\0\0", 2)),                  // too little data for its rows
      std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IEND", ""),  // no header
  };
  for (const std::string& b : broken) {
    platform::ImageData img;
    std::string error;
    EXPECT_FALSE(platform::DecodePng(Bytes(b), img, error));
    EXPECT_NE(error.find("PNG does not decode"), std::string::npos) << error;
    // A failed decode must leave no half-filled picture behind.
    EXPECT_TRUE(img.empty());
  }
}

// Pixel (x, y) of the test pictures below.
std::vector<uint8_t> Pixel(int x, int y) { return {uint8_t(x * 50), uint8_t(y * 60), 9, uint8_t(255 - x - y)}; }
// Those pixels as the scanlines of an RGBA picture, plain or in the seven interlaced passes.
std::string PixelRows(int w, int h, bool interlaced) {
  // The plain layout is written as one pass that starts at (0, 0) and steps by 1, so the loop
  // below serves both forms.
  const int plain[1][4] = {{0, 0, 1, 1}};
  const int adam7[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  std::string rows;
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const int* p = interlaced ? adam7[pass] : plain[0];
    // At width 5 the second pass still has column 4; at width 4 or less it would be empty and must
    // add no filter bytes.
    if (p[0] >= w) continue;
    for (int y = p[1]; y < h; y += p[3]) {
      rows += '\0';
      for (int x = p[0]; x < w; x += p[2])
        for (uint8_t b : Pixel(x, y)) rows += static_cast<char>(b);
    }
  }
  return rows;
}

TEST(DecodePngTest, RegionsAreTheWholeDecodesPixelsInTheirPlaces) {
  // 5 x 4 RGBA, plain; and the same picture cut short after its second row, which regions within
  // the first two rows never reach.
  const std::string rows = PixelRows(5, 4, false);
  const std::string plain = Png(5, 4, 8, 6, rows);
  // The fields are source x, y, width and height, then the target x and y. Region a ends at the
  // picture's bottom right corner (3 + 2 = 5, 1 + 3 = 4), and b lands in the last row of the 6 x 4
  // target.
  const platform::PngRegion a{3, 1, 2, 3, 0, 0}, b{0, 0, 2, 1, 3, 3}, top{1, 0, 3, 2, 0, 0};
  struct Case {
    const char* name;
    std::string file;
    std::vector<platform::PngRegion> regions;
  };
  // A row is 21 bytes, one filter byte and 5 pixels of 4, so 2 * 21 keeps exactly the two rows
  // that the region top reads.
  const Case cases[] = {
      {"two regions, moved", plain, {a, b}},
      {"only the rows it needs", Png(5, 4, 8, 6, rows.substr(0, 2 * 21)), {top}},
      {"interlaced: decoded whole", Png(5, 4, 8, 6, PixelRows(5, 4, true), "", 1), {a, b}},
  };
  for (const Case& c : cases) {
    // Filled with 1 rather than 0, so that a write outside the regions, even of zeros, shows in
    // the comparison.
    platform::ImageData into{6, 4, std::vector<uint8_t>(6 * 4 * 4, 1)};
    std::string error;
    ASSERT_TRUE(platform::DecodePngRegions(Bytes(c.file), c.regions, into, error)) << c.name << ": " << error;
    std::vector<uint8_t> want(6 * 4 * 4, 1);
    for (const platform::PngRegion& r : c.regions)
      for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
          const auto p = Pixel(r.x + x, r.y + y);
          std::copy(p.begin(), p.end(), want.begin() + ((r.toY + y) * 6 + r.toX + x) * 4);
        }
    EXPECT_EQ(into.rgba, want) << c.name;
  }
  std::string error;
  // A region off the picture, or off the one it goes to, is refused and nothing is written.
  for (const platform::PngRegion& r : {platform::PngRegion{4, 0, 2, 1, 0, 0}, platform::PngRegion{0, 0, 2, 2, 1, 1}}) {
    // The first region ends at x = 6 in a picture 5 wide; the second ends at 3 in this target of 2
    // x 2.
    platform::ImageData into{2, 2, std::vector<uint8_t>(16, 1)};
    EXPECT_FALSE(platform::DecodePngRegions(Bytes(plain), {r}, into, error));
    EXPECT_EQ(into.rgba, std::vector<uint8_t>(16, 1));
  }
}

TEST_F(AssetLoaderTest, TexturesOfOnePictureShareItUntilUploadedAndTheCacheKeepsNone) {
  CopyPng("Prefab/Tex/tri.png");
  const size_t cached = Assets::CachedCount();
  auto a = Assets::LoadTexture("Prefab/Tex/tri"), b = Assets::LoadTexture("Prefab/Tex/tri");
  ASSERT_TRUE(a && b);
  // Equal data pointers prove that the pixels are shared, where equal contents would also pass for
  // two copies.
  EXPECT_EQ(a->pixels().rgba.data(), b->pixels().rgba.data()) << "one decoded copy";
  EXPECT_EQ(Assets::CachedCount(), cached);
  EXPECT_FALSE(Assets::LoadTexture("Prefab/Tex/none"));
}

TEST_F(AssetLoaderTest, SpritesCopiedFromASheetMatchTheWholeSheetCachedOrNot) {
  CopyPng("Cut.png");
  Write("Cut.json", R"({"sprites":[{"name":"a","x":10,"y":20,"w":30,"h":25},{"name":"b","x":0,"y":0,"w":8,"h":8}]})");
  // The answer has one entry per requested name, in the order of the request, not of the sheet.
  auto rects = Assets::FindSprites("Cut", {"b", "nope", "a"});
  ASSERT_TRUE(rects);
  ASSERT_EQ(rects->size(), 3u);
  EXPECT_EQ((*rects)[1].width, 0);  // not in the sheet
  const platform::SpriteRect& r = (*rects)[2];
  ASSERT_EQ(r.width, 30);
  const std::vector<platform::PngRegion> regions = {{r.x, r.y, r.width, r.height, 2, 1}};
  platform::ImageData decoded{40, 30, std::vector<uint8_t>(40 * 30 * 4, 0)}, cached = decoded;
  // This copy has to come before LoadAllSprites(), while the sheet is not cached yet; afterwards
  // both copies would take the same route.
  ASSERT_TRUE(Assets::CopySprites("Cut", regions, decoded));
  auto sheet = Assets::LoadAllSprites("Cut");
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(Assets::CopySprites("Cut", regions, cached));  // now from the cached sheet
  EXPECT_EQ(decoded.rgba, cached.rgba);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      for (int k = 0; k < 4; ++k)
        ASSERT_EQ(decoded.rgba[((y + 1) * 40 + x + 2) * 4 + k],
                  sheet->image.rgba[((y + r.y) * sheet->image.width + x + r.x) * 4 + k])
            << x << "," << y;
  EXPECT_FALSE(Assets::FindSprites("NoSuchSheet", {"a"}));
}

TEST_F(AssetLoaderTest, SpriteListsAreCheckedAgainstTheImage) {
  // The rejected lists have a sprite reaching to 50 + 96 = 146, borders of 60 + 60 = 120 in a
  // sprite of 96, a string for a number, a wrong top-level type, and JSON that breaks off.
  const std::pair<const char*, bool> lists[] = {
      {R"({"sprites":[{"name":"a","x":0,"y":0,"w":96,"h":96,"border":[10,10,10,10]}]})", true},
      {R"({"sprites":[{"name":"a","x":50,"y":0,"w":96,"h":96}]})", false},  // off the right edge
      {R"({"sprites":[{"name":"a","x":0,"y":0,"w":96,"h":96,"border":[60,0,60,0]}]})", false},
      {R"({"sprites":[{"name":"a","x":"0","y":0,"w":96,"h":96}]})", false},
      {R"([1, 2])", false},
      {R"({"sprites": )", false},
  };
  int n = 0;
  for (auto& [json, ok] : lists) {
    SCOPED_TRACE(json);
    // A new name for each list keeps the cache from answering with the sheet of an earlier one.
    std::string name = "Sheet" + std::to_string(n++);
    CopyPng(name + ".png");
    Write(name + ".json", json);
    auto sheet = Assets::LoadAllSprites(name);
    EXPECT_EQ(bool(sheet), ok);
    if (sheet) {
      EXPECT_EQ(sheet->sprites[0].borderLeft, 10);
      // Find() must return the list's own element, not a copy, hence the comparison of addresses.
      EXPECT_EQ(sheet->Find("a"), &sheet->sprites[0]);
    }
  }
  // Without a list the picture is one sprite.
  CopyPng("Single.png");
  auto single = Assets::LoadAllSprites("Single");
  ASSERT_TRUE(single);
  ASSERT_EQ(single->sprites.size(), 1u);
  EXPECT_EQ(single->sprites[0].width, single->image.width);
}

TEST_F(AssetLoaderTest, CacheSharesAndUnloadUnusedReleasesOnlyWhatNobodyHolds) {
  Write("Prefab/tri.obj", TRIANGLE_OBJ);
  Write("Prefab/tri.mtl", TRIANGLE_MTL);
  CopyPng("Prefab/Tex/tri.png");
  Write("ORVO/Data.json", R"({"a":"b"})");
  auto text = Assets::LoadText("ORVO/Data");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text, R"({"a":"b"})");
  // Comparing the shared pointers checks that both requests gave the same object, not just the
  // same text.
  EXPECT_EQ(Assets::LoadText("ORVO/Data"), text);

  auto tmpl = Assets::LoadObjectTemplate("Prefab/tri");
  ASSERT_TRUE(tmpl);
  EXPECT_TRUE(tmpl->valid());
  // Asking for the template also put the model it is built from in the cache.
  EXPECT_EQ(Assets::CachedCount(), 3u);  // text, model, template

  // The held template keeps its model; the text is held too.
  EXPECT_EQ(Assets::UnloadUnused(), 0);
  // A weak pointer shows whether the template is destroyed without keeping it alive.
  std::weak_ptr<const platform::Prefab> weakTemplate = tmpl;
  tmpl.reset();
  // Letting go of the template frees the last hold on its model, so a single call has to release
  // both.
  EXPECT_EQ(Assets::UnloadUnused(), 2);  // the template and then its model
  EXPECT_TRUE(weakTemplate.expired());
  EXPECT_EQ(Assets::CachedCount(), 1u);
  text.reset();
  EXPECT_EQ(Assets::UnloadUnused(), 1);
  EXPECT_EQ(Assets::CachedCount(), 0u);
  // A later request loads afresh.
  EXPECT_TRUE(Assets::LoadText("ORVO/Data"));
}

TEST_F(AssetLoaderTest, TemplateBuilderHookMakesTheTemplates) {
  Write("Prefab/tri.obj", TRIANGLE_OBJ);
  Write("Prefab/tri.mtl", TRIANGLE_MTL);
  CopyPng("Prefab/Tex/tri.png");
  std::string seen;
  // The builder receives the path as requested and the model already loaded; seen records both,
  // with the one part of the triangle.
  Assets::SetTemplateBuilder([&](const std::string& path, std::shared_ptr<const platform::ModelData> model) {
    seen = path + ":" + std::to_string(model->parts.size());
    return platform::Prefab("custom", [](platform::Transform*) { return nullptr; });
  });
  auto tmpl = Assets::LoadObjectTemplate("Prefab/tri");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl->name(), "custom");
  EXPECT_EQ(seen, "Prefab/tri:1");
}

// An installed game looks beside its binary (<prefix>/bin/../share/ballspire); without that folder
// it falls back on the build's, as a game run from its build folder must.
TEST_F(AssetLoaderTest, InstalledFolderBesideTheBinaryComesBeforeTheBuilds) {
  // AssetRoot() is this test's temporary folder here, so the made-up installation is removed with
  // it.
  fs::path prefix = fs::path(platform::AssetRoot()) / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share/ballspire");
  // This one has a bin folder but no share folder next to it, which leads to the fallback.
  fs::create_directories(prefix / "elsewhere/bin");
  struct Case {
    std::string executable;
    std::string expected;
  } cases[] = {
      {(prefix / "bin/ballspire").string(), (prefix / "share/ballspire").string()},
      {(prefix / "elsewhere/bin/ballspire").string(), BALLSPIRE_DEFAULT_ASSET_DIR},  // nothing installed there
      {"", BALLSPIRE_DEFAULT_ASSET_DIR},                                             // /proc/self/exe unreadable
  };
  // The executables are never created; the folders around the path decide. Paths are compared as
  // strings, so the answer must not contain "bin/..".
  for (const Case& c : cases) EXPECT_EQ(platform::InstalledOrBuildAssetRoot(c.executable), c.expected) << c.executable;
}

}  // namespace
