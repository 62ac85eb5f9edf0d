/*
 * Checks where a texture's pixels live at each stage and that reading them back gives the right
 * picture throughout. Without a context the pixels stay in memory, or are never kept if the
 * process says it draws nothing. With one, the first glTexture call uploads them and frees the
 * memory copy, after which ReadPixels goes back to the source or to the GPU. Order therefore
 * matters in these tests: whatever is expected in memory must be looked at before glTexture is
 * called.
 */
#include "platform/assets/Assets.h"
#include "platform/assets/SpriteRepack.h"
#include "platform/ui/Sprite.h"
#include "render/RenderFixture.h"

using namespace platform;

TEST_F(RenderTest, TexturesKeepSizesAndPixelsWithoutAContext) {
  ImageData img{4, 2, std::vector<uint8_t>(4 * 2 * 4, 10)};
  Texture t(img);
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.glTexture(), 0u);

  const uint8_t px[2 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(t.UpdateRegion(3, 1, 1, 1, px));
  // Row 1, column 3 of a picture 4 wide is pixel 7, so its blue byte is at 7 * 4 + 2 = 30 and
  // holds the third byte of px.
  EXPECT_EQ(t.pixels().rgba[(1 * 4 + 3) * 4 + 2], 3);
  EXPECT_TRUE(t.UpdateRegion(0, 0, 2, 1, px));
  EXPECT_EQ(t.pixels().rgba[4], 5);
  struct Bad {
    int x, y, w, h;
  };
  // In turn: past the right edge (3 + 2 > 4), a negative x, a row below the last, an empty width,
  // and past the bottom (1 + 2 > 2). A region that does not fit is refused whole, not clipped.
  for (Bad b : {Bad{3, 0, 2, 1}, Bad{-1, 0, 1, 1}, Bad{0, 2, 1, 1}, Bad{0, 0, 0, 1}, Bad{0, 1, 1, 2}})
    EXPECT_FALSE(t.UpdateRegion(b.x, b.y, b.w, b.h, px)) << b.x << "," << b.y << " " << b.w << "x" << b.h;
  EXPECT_FALSE(t.UpdateRegion(0, 0, 1, 1, nullptr));

  // An 8 x 8 picture needs 256 bytes and this has 10, so the texture falls back to a single white
  // pixel instead of reading past the end.
  ImageData truncated{8, 8, std::vector<uint8_t>(10)};
  Texture white(truncated);
  EXPECT_EQ(white.width(), 1);
  EXPECT_EQ(white.pixels().rgba, (std::vector<uint8_t>{255, 255, 255, 255}));

  auto rt = Texture::CreateRenderTarget(64, 32);
  EXPECT_TRUE(rt->isRenderTarget());
  EXPECT_EQ(rt->width(), 64);
  EXPECT_FALSE(rt->UpdateRegion(0, 0, 1, 1, px));
  // Sizes asked for are clamped: the height of 100000 comes down to 8192.
  EXPECT_EQ(Texture::CreateBlank(0, 100000)->height(), 8192);

  // Coverage textures take one byte a pixel and show as white with that alpha.
  auto atlas = Texture::CreateBlank(3, 2, TextureFilter::Linear, TextureFormat::Coverage8);
  EXPECT_TRUE(atlas->pixels().empty());
  const uint8_t ink[2] = {200, 7};
  // Row 1, column 1 of a 3-wide atlas is byte 4, so the ink lands in bytes 4 and 5. The next call
  // would need column 3, is refused and leaves the bytes as they were.
  EXPECT_TRUE(atlas->UpdateRegion(1, 1, 2, 1, ink));
  EXPECT_FALSE(atlas->UpdateRegion(2, 1, 2, 1, ink));
  EXPECT_EQ(atlas->coverage(), (std::vector<uint8_t>{0, 0, 0, 0, 200, 7}));
  const ImageData shown = atlas->ReadPixels();
  ASSERT_EQ(shown.rgba.size(), 3u * 2 * 4);
  // Bytes 16 to 19 are pixel 4, the one inked with 200: the coverage becomes the alpha and the
  // colour is white.
  EXPECT_EQ(std::vector<uint8_t>(shown.rgba.begin() + 16, shown.rgba.begin() + 20),
            (std::vector<uint8_t>{255, 255, 255, 200}));
  EXPECT_EQ(shown.rgba[3], 0);

  UiDrawList list;  // dropped headless, whatever it holds
  list.vertices.push_back({{0, 0}, {0, 0}, Color::White()});
  list.commands.push_back({&t, 0, 3, false, {}});
  SubmitUiDrawList(list);
  Engine::Get().Frame(1.0f / 60);
}

// A process that draws nothing keeps no pixels: sizes, opacity and checked edits, nothing else.
TEST_F(RenderTest, TexturesKeepNoPixelsInAProcessThatNeverDraws) {
  // The setting is shared by the whole process, so a destructor puts it back even when a failed
  // ASSERT leaves the test early; otherwise later tests would find their textures empty.
  struct Off {
    ~Off() { Texture::KeepNoPixels(false); }
  } off;
  Texture::KeepNoPixels(true);
  // Opacity has to be worked out from the pixels before they are dropped, since nothing is left to
  // look at afterwards.
  Texture opaque(ImageData{4, 2, std::vector<uint8_t>(4 * 2 * 4, 255)});
  EXPECT_EQ(opaque.width(), 4);
  EXPECT_TRUE(opaque.opaque());
  EXPECT_TRUE(opaque.pixels().rgba.empty());
  const uint8_t px[4] = {1, 2, 3, 4};
  const uint64_t version = opaque.version();
  EXPECT_TRUE(opaque.UpdateRegion(3, 1, 1, 1, px));
  // Bounds are checked against the kept size even with no pixels to write: column 4 is one past
  // the last.
  EXPECT_FALSE(opaque.UpdateRegion(4, 1, 1, 1, px));
  EXPECT_GT(opaque.version(), version) << "an edit still counts as a change";
  EXPECT_EQ(opaque.ReadPixels().rgba, std::vector<uint8_t>(4 * 2 * 4, 255)) << "white";

  auto atlas = Texture::CreateBlank(256, 256, TextureFilter::Linear, TextureFormat::Coverage8);
  EXPECT_TRUE(atlas->coverage().empty());
  EXPECT_TRUE(atlas->UpdateRegion(10, 10, 1, 1, px));

  // A picture with a source reads it again to show it.
  const ImageData grey{1, 1, {9, 9, 9, 255}};
  auto fromSource = Texture::FromSource([&] { return std::make_shared<const ImageData>(grey); });
  EXPECT_TRUE(fromSource->pixels().rgba.empty());
  EXPECT_EQ(fromSource->ReadPixels().rgba, grey.rgba);

  // Sprites cut from a sheet get their places without the sheet being decoded.
  const std::vector<std::string> names = {"circle", "no such sprite"};
  // Results come back in the order of the names, with an empty entry for a name the sheet lacks.
  auto sprites = RepackSprites("Texture/Common/UICommon", names, false, "test");
  ASSERT_TRUE(sprites[0]);
  EXPECT_FALSE(sprites[1]);
  EXPECT_EQ(sprites[0]->rect.x, 0);
  EXPECT_GT(sprites[0]->rect.width, 0);
  // The texture is two pixels wider than the sprite packed at its left edge, which leaves a gap
  // beside it.
  EXPECT_EQ(sprites[0]->texture->width(), sprites[0]->rect.width + 2);
}

TEST_F(GlRenderTest, PicturesFromASourceKeepNoCopyOnceTheGpuHasThem) {
  int reads = 0;
  bool gone = false;
  // The lambda holds reads and gone by reference, so the test can count the reads and later make
  // the source fail.
  auto t = Texture::FromSource([&]() -> std::shared_ptr<const ImageData> {
    ++reads;
    if (gone) return nullptr;
    return std::make_shared<ImageData>(ImageData{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}});
  });
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(t->width(), 2);
  // The second pixel's alpha of 128 is enough to make the picture not opaque.
  EXPECT_FALSE(t->opaque());
  EXPECT_EQ(t->pixels().rgba.size(), 8u) << "held until the GPU has them";
  EXPECT_NE(t->glTexture(), 0u);
  EXPECT_TRUE(t->pixels().empty()) << "then let go: the driver's copy is the only one";
  EXPECT_EQ(reads, 1);
  const ImageData shown = t->ReadPixels();
  EXPECT_EQ(reads, 2) << "showing them reads the source again";
  EXPECT_EQ(shown.rgba, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
  const uint8_t px[4] = {1, 2, 3, 4};
  EXPECT_FALSE(t->UpdateRegion(0, 0, 1, 1, px)) << "its pixels are the source's";
  gone = true;  // the file went away
  // The size is remembered from the first read, so a failed one still gives 2 x 1 pixels, all
  // white: 8 bytes of 255.
  EXPECT_EQ(t->ReadPixels().rgba, std::vector<uint8_t>(8, 255));
  auto none = Texture::FromSource([]() -> std::shared_ptr<const ImageData> { return nullptr; });
  EXPECT_EQ(none->width(), 1) << "nothing to read at all: white";
  EXPECT_TRUE(none->opaque());
}

// A screen's sprites are copied out of their sheet when the GPU first needs them (or at once when
// asked), and what they show is the sheet's region (or its halved copy), wherever it was packed.
TEST_F(GlRenderTest, RepackedSpritesAreReadFromTheirSheetWhenFirstDrawn) {
  const std::string sheet = "Texture/Common/UICommon";
  auto whole = Assets::LoadAllSprites(sheet);
  ASSERT_TRUE(whole);
  const SpriteRect* circle = whole->Find("circle");
  ASSERT_TRUE(circle);
  const struct {
    bool halve;
    SpriteCopy copy;
  } cases[] = {{false, SpriteCopy::WhenDrawn}, {true, SpriteCopy::WhenDrawn}, {true, SpriteCopy::Now}};
  for (const auto& c : cases) {
    const bool now = c.copy == SpriteCopy::Now;
    SCOPED_TRACE(std::string(c.halve ? "halved" : "full size") + (now ? ", now" : ", when drawn"));
    auto sprites = RepackSprites(sheet, {"circle"}, c.halve, "test", TextureFilter::Linear, c.copy);
    ASSERT_TRUE(sprites[0]);
    const TexturePtr& tex = sprites[0]->texture;
    EXPECT_EQ(tex->pixels().empty(), !now) << "decoded before it is drawn only when asked";
    // Copied before glTexture is called, because that call empties the texture's own pixels.
    const ImageData before = now ? tex->pixels() : ImageData{};
    ASSERT_NE(tex->glTexture(), 0u);
    EXPECT_TRUE(tex->pixels().empty()) << "not kept once the GPU has it";
    const ImageData shown = now ? before : tex->ReadPixels();
    ASSERT_EQ(shown.width, c.halve ? std::max((circle->width + 2) / 2, 1) : circle->width + 2);
    // The middle pixel of the sprite, in the sheet and in the packed texture.
    const int sx = circle->x + circle->width / 2, sy = circle->y + circle->height / 2;
    // The sprite is packed at the texture's origin, so its middle needs no offset there, only the
    // halving: a sprite 100 wide has its middle at column 50, or 25 when halved.
    const int f = c.halve ? 2 : 1, tx = (circle->width / 2) / f, ty = (circle->height / 2) / f;
    const uint8_t* want = &whole->image.rgba[(static_cast<size_t>(sy) * whole->image.width + sx) * 4];
    const uint8_t* got = &shown.rgba[(static_cast<size_t>(ty) * shown.width + tx) * 4];
    // A full-size copy must match the sheet exactly; a halved pixel stands for several of the
    // sheet's, so it only has to come near.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], c.halve ? 40 : 0) << "channel " << k;
    EXPECT_EQ(shown.rgba[(static_cast<size_t>(ty) * shown.width + shown.width - 1) * 4 + 3], 0) << "clear gap";
  }
}

// These pictures have no source to read again, so unlike those above they accept edits, and their
// pixels must be fetched from the GPU before the context is lost.
TEST_F(GlRenderTest, OtherPicturesKeepOnlyTheGpuCopyUntilTheirContextGoes) {
  using V = std::vector<uint8_t>;
  auto t = Texture::FromImage({2, 1, {10, 20, 30, 255, 40, 50, 60, 255}});
  auto mipmapped = Texture::FromImage({2, 1, {10, 20, 30, 255, 40, 50, 60, 255}}, TextureFilter::Trilinear);
  auto atlas = Texture::CreateBlank(2, 1, TextureFilter::Nearest, TextureFormat::Coverage8);
  // Asking for the GL texture uploads each picture and lets go of its memory copy, which the
  // checks below rely on.
  for (const TexturePtr& each : {t, mipmapped, atlas}) ASSERT_NE(each->glTexture(), 0u);
  EXPECT_TRUE(t->pixels().empty()) << "the driver's copy is the only one";
  EXPECT_TRUE(atlas->coverage().empty());
  EXPECT_EQ(t->ReadPixels().rgba, (V{10, 20, 30, 255, 40, 50, 60, 255})) << "read back from the GPU";

  // Edits go straight to the GPU; a mipmapped picture takes its pixels back to rebuild its levels.
  const uint8_t px[4] = {1, 2, 3, 4}, ink = 200;
  EXPECT_TRUE(t->UpdateRegion(1, 0, 1, 1, px));
  EXPECT_TRUE(atlas->UpdateRegion(0, 0, 1, 1, &ink));
  EXPECT_TRUE(mipmapped->UpdateRegion(0, 0, 1, 1, px));
  EXPECT_TRUE(t->pixels().empty());
  EXPECT_EQ(mipmapped->pixels().rgba, (V{1, 2, 3, 4, 40, 50, 60, 255}));
  EXPECT_EQ(t->ReadPixels().rgba, (V{10, 20, 30, 255, 1, 2, 3, 4}));
  EXPECT_EQ(atlas->ReadPixels().rgba[3], 200);

  // Before the context goes, the pixels come back into memory, so the next context gets them.
  Texture::KeepPixelsOverContextLoss();
  // The pixel edited while only the GPU held the picture is here too, so what comes back is the
  // current state and not the image first given.
  EXPECT_EQ(t->pixels().rgba, (V{10, 20, 30, 255, 1, 2, 3, 4}));
  EXPECT_EQ(atlas->coverage(), (V{200, 0}));
}
