// A sliced image whose stretched middle is one colour draws that middle as plain colour, without a
// texture read (and unblended where it is opaque). These check which middles count as one colour,
// and that the picture on the real rasteriser is the one the texture would have given.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

#include "ui/UiFixture.h"

using namespace platform;

namespace {

// A 12 x 10 sheet: a 2-pixel frame of `edge` round `middle`. The sprite is sliced at 3 pixels all
// round, so its middle samples columns 2..9 and rows 2..7 (its own texels and the ring of border
// texels a linear filter blends in): all `middle`.
ImageData Sheet(const uint8_t middle[4], const uint8_t edge[4]) {
  ImageData img;
  img.width = 12;
  img.height = 10;
  img.rgba.resize(12 * 10 * 4);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      const bool inner = x >= 2 && x <= 9 && y >= 2 && y <= 7;
      std::copy(inner ? middle : edge, (inner ? middle : edge) + 4, &img.rgba[(y * 12 + x) * 4]);
    }
  return img;
}

const SpriteRect SLICES{"panel", 0, 0, 12, 10, 3, 3, 3, 3};

void SetTexel(ImageData& img, int x, int y, uint8_t alpha) { img.rgba[(y * img.width + x) * 4 + 3] = alpha; }

}  // namespace

TEST(SlicedMiddleTest, OnlyAMiddleWhoseSampledTexelsAreAllAlikeCountsAsSolid) {
  const uint8_t middle[4] = {200, 100, 50, 255}, edge[4] = {10, 20, 30, 90};
  {
    const auto s = Sprite::Create(Texture::FromImage(Sheet(middle, edge)), SLICES);
    ASSERT_TRUE(s->solidMiddle());
    EXPECT_EQ(*s->solidMiddle(), Color::Bytes(200, 100, 50, 255));
    // One border texel next to the middle matches on every side: the filter reads only it and the
    // middle up to half a texel into it, a sixth of a 3-texel border.
    EXPECT_EQ(s->solidBorderShare(), Vec4(0.5f / 3, 0.5f / 3, 0.5f / 3, 0.5f / 3));
    // One more matching column on the left (across the middle's rows) reaches a texel further there.
    ImageData wider = Sheet(middle, edge);
    for (int y = 2; y <= 7; ++y) std::copy(middle, middle + 4, &wider.rgba[(y * 12 + 1) * 4]);
    EXPECT_EQ(Sprite::Create(Texture::FromImage(wider), SLICES)->solidBorderShare(),
              Vec4(1.5f / 3, 0.5f / 3, 0.5f / 3, 0.5f / 3));
  }
  struct Case {
    const char* what;
    int x, y;  // one texel changed
    bool solid;
  };
  for (const Case& c : {Case{"a texel of the middle", 6, 5, false}, Case{"the border texel left of it", 2, 5, false},
                        Case{"the border texel below it", 6, 7, false}, Case{"a corner texel it blends", 9, 2, false},
                        Case{"two texels out, never sampled", 1, 5, true}}) {
    ImageData img = Sheet(middle, edge);
    SetTexel(img, c.x, c.y, 254);
    EXPECT_EQ(Sprite::Create(Texture::FromImage(img), SLICES)->solidMiddle().has_value(), c.solid) << c.what;
  }

  // Mipmaps blend texels from all over; a picture read only when drawn is not looked at; a texture
  // changed since is no longer trusted.
  EXPECT_FALSE(
      Sprite::Create(Texture::FromImage(Sheet(middle, edge), TextureFilter::Trilinear), SLICES)->solidMiddle());
  const ImageData sheet = Sheet(middle, edge);
  EXPECT_FALSE(
      Sprite::Create(Texture::FromSource([sheet] { return std::make_shared<const ImageData>(sheet); }, 12, 10), SLICES)
          ->solidMiddle());
  const auto tex = Texture::FromImage(Sheet(middle, edge));
  const auto s = Sprite::Create(tex, SLICES);
  const uint8_t dot[4] = {0, 0, 0, 0};
  ASSERT_TRUE(tex->UpdateRegion(0, 0, 1, 1, dot));
  EXPECT_FALSE(s->solidMiddle());
}

namespace {

class SlicedMiddleScreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SuiteGl::Open(); }
  static void TearDownTestSuite() { SuiteGl::Close(); }
  void SetUp() override {
    if (!SuiteGl::Fresh()) GTEST_SKIP() << "no OpenGL context: " << SuiteGl::reason;
  }
  void TearDown() override { Engine::Reset(); }

  // A striped backdrop over the whole screen (so blending shows; nothing else clears it) under two panels of the
  // sprite, one opaque-tinted and one translucent, at fractional positions and sizes.
  ImageData Draw(const SpritePtr& sprite, bool expectPlain) {
    SuiteGl::Fresh();
    Canvas* canvas = CreateCanvas("Canvas");
    for (int i = 0; i < 16; ++i) {
      auto* stripe = CreateUiObject("Stripe", &canvas->transform());
      stripe->Place({0.5f, 0.5f}, {1080, 120}, {0, -900.0f + 120.0f * i});
      stripe->gameObject().AddComponent<Image>()->SetColor(i % 2 ? Color::Bytes(30, 140, 90)
                                                                 : Color::Bytes(240, 220, 40));
    }
    const Color tints[2] = {Color(1, 1, 1, 1), Color(0.4f, 0.9f, 1.0f, 0.55f)};
    for (int k = 0; k < 2; ++k) {
      auto* rt = CreateUiObject("Panel", &canvas->transform());
      rt->Place({0.5f, 0.5f}, {601.3f, 317.7f}, {-20.3f + 40 * k, -300.6f + 600 * k});
      Image* img = rt->gameObject().AddComponent<Image>();
      img->SetSprite(sprite);
      img->SetType(Image::Type::Sliced);
      img->SetColor(tints[k]);
    }
    UiPainter p;
    Canvas::PaintAll(p);
    const auto& cmds = p.list().commands;
    // The backdrop is the first command; a plain one after it is a panel's middle.
    EXPECT_EQ(std::any_of(cmds.begin() + 1, cmds.end(), [](const UiDrawCommand& c) { return !c.texture; }),
              expectPlain);
    Engine::Get().Frame(1.0f / 60.0f);
    return SuiteGl::gl->ReadPixels();
  }
};

}  // namespace

TEST_F(SlicedMiddleScreenTest, APlainMiddleDrawsTheSamePictureAsTheTexture) {
  const uint8_t edge[4] = {250, 250, 250, 120};
  for (const auto& middle : {std::array<uint8_t, 4>{255, 255, 255, 255}, std::array<uint8_t, 4>{200, 100, 50, 255},
                             std::array<uint8_t, 4>{90, 200, 170, 160}}) {
    ImageData sheet = Sheet(middle.data(), edge);
    // The left border all middle-coloured across the middle's rows: the plain colour reaches to half
    // a texel from its outer side there, a sixth of the way into the others.
    for (int y = 2; y <= 7; ++y)
      for (int x = 0; x < 2; ++x) std::copy(middle.begin(), middle.end(), &sheet.rgba[(y * 12 + x) * 4]);
    // The same pixels read only when drawn: never looked at, so drawn through the texture.
    const auto read = Sprite::Create(
        Texture::FromSource([sheet] { return std::make_shared<const ImageData>(sheet); }, 12, 10), SLICES);
    const auto looked = Sprite::Create(Texture::FromImage(sheet), SLICES);
    ASSERT_TRUE(looked->solidMiddle());
    const ImageData want = Draw(read, false), got = Draw(looked, true);
    ASSERT_EQ(want.rgba.size(), got.rgba.size());
    // The opaque panel's middle (about pixel 260, 330 from the bottom-left) shows the middle's colour
    // over the backdrop.
    const uint8_t* centre = &want.rgba[(static_cast<size_t>(want.height - 1 - 330) * want.width + 260) * 4];
    if (middle[3] == 255)
      EXPECT_TRUE(std::equal(middle.begin(), middle.begin() + 3, centre))
          << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    // Where the texture is still read, the pieces cut from the border cells interpolate their texture
    // coordinates from other corners, which can move a filtered value by a step or two where the
    // border's texels differ most; anything more is a wrong colour, blend or reach.
    long differ = 0;
    for (size_t i = 0; i < want.rgba.size(); i += 4)
      for (size_t k = 0; k < 3; ++k)
        if (std::abs(static_cast<int>(want.rgba[i + k]) - static_cast<int>(got.rgba[i + k])) > 2) {
          ++differ;
          break;
        }
    EXPECT_EQ(differ, 0) << "middle " << int(middle[0]) << "," << int(middle[1]) << "," << int(middle[2]) << ","
                         << int(middle[3]);
  }
}
