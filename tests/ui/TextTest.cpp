#include "ui/UiFixture.h"

using namespace platform;

namespace {
Text* Label(Canvas* canvas, const std::string& s, Vec2 size, float fontSize = 60) {
  auto* rt = CreateUiObject("Label", &canvas->transform());
  rt->Place({0.5f, 0.5f}, size);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->SetFontSize(fontSize);
  t->SetText(s);
  return t;
}
}  // namespace

TEST_F(UiTest, PreferredWidthGrowsWithTheTextAndIgnoresTheWindowSize) {
  Canvas* canvas = CreateCanvas("Canvas");
  Text* coins = Label(canvas, "9", {100, 80});
  std::vector<float> widths;
  for (const char* s : {"9", "99", "999", "999999"}) {
    coins->SetText(s);
    widths.push_back(coins->preferredWidth());
  }
  for (size_t i = 1; i < widths.size(); ++i) EXPECT_GT(widths[i], widths[i - 1]);
  EXPECT_NEAR(widths[3], widths[0] * 6, 1e-3) << "digits share one advance";
  EXPECT_GT(widths[0], 10.0f);
  EXPECT_LT(widths[0], 60.0f);
  coins->SetText(
      "\xFF"
      "7");
  ASSERT_EQ(coins->glyphs().size(), 2u);
  EXPECT_EQ(coins->glyphs()[0].cp, U'\uFFFD') << "bad bytes show as a replacement character";
  coins->SetText("12\n999");
  EXPECT_NEAR(coins->preferredWidth(), widths[2], 1e-3) << "the longest line counts";

  // The same answers on every window (and with no GPU): layout is in canvas units.
  coins->SetText("PLAYER NAME");
  const float w = coins->preferredWidth();
  const float h = coins->preferredHeight();
  for (auto [sw, sh] : {std::pair{540, 960}, {1440, 2560}, {2000, 900}}) {
    Input::SetScreenSize(sw, sh);
    Frame();
    EXPECT_EQ(coins->preferredWidth(), w);
    EXPECT_EQ(coins->preferredHeight(), h);
  }
}

TEST_F(UiTest, TextWrapsBetweenWordsAndAlignsInItsRectangle) {
  Canvas* canvas = CreateCanvas("Canvas");
  Text* t = Label(canvas, "REACH RANK 3\nTO UNLOCK THIS TOWER", {400, 600});
  t->SetWrap(false);
  EXPECT_EQ(t->lineCount(), 2);
  const float oneLine = t->preferredHeight();
  t->SetWrap(true);
  EXPECT_GT(t->lineCount(), 2);
  EXPECT_GT(t->preferredHeight(), oneLine);
  for (const Text::Glyph& g : t->glyphs())
    EXPECT_LE(g.pen.x + t->font()->Advance(g.cp) * t->fontSize(), 200.0f + 1e-3f) << "nothing passes the right edge";

  // A single word wider than the line is cut rather than lost.
  t->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_GT(t->lineCount(), 1);
  EXPECT_EQ(t->glyphs().size(), 26u);

  // Right alignment ends the line at the right edge; centre puts it in the middle.
  t->SetText("42");
  t->SetAlignment(TextAnchor::MiddleRight);
  const auto& g = t->glyphs();
  float end = g.back().pen.x + t->font()->Advance(g.back().cp) * t->fontSize();
  EXPECT_NEAR(end, 200.0f, 1e-3);
  t->SetAlignment(TextAnchor::MiddleCenter);
  EXPECT_NEAR(t->glyphs().front().pen.x, -t->preferredWidth() / 2, 1e-3);
}

TEST_F(UiTest, GlyphsMissingInTheDisplayFontComeFromTheFallback) {
  FontPtr font = Font::Default();
  ASSERT_TRUE(font->hasFace()) << "scripts/setup installs the fonts";
  ASSERT_TRUE(font->fallback());
  EXPECT_TRUE(font->HasGlyph(U'A'));
  EXPECT_FALSE(font->HasGlyph(U'\u0416')) << "Cyrillic is not in the display font";
  EXPECT_TRUE(font->fallback()->HasGlyph(U'\u0416'));
  EXPECT_GT(font->Advance(U'\u0416'), 0.3f);
  EXPECT_EQ(Font::Load("Font/NoSuchFont"), nullptr) << "a missing font is reported, not a crash";
  // What a player may type into a name: every script the game's fonts draw, down the chain to the
  // fonts for CJK and emoji, in the display font and the running text's alike.
  struct Char {
    char32_t cp;
    const char* what;
  };
  for (FontPtr f : {font, Font::Body()})
    for (Char c : {Char{U'\u00E9', "Latin"}, Char{U'\u0416', "Cyrillic"}, Char{U'\u05E9', "Hebrew"},
                   Char{U'\u0645', "Arabic"}, Char{U'\u540D', "a kanji"}, Char{U'\u3072', "hiragana"},
                   Char{U'\uD55C', "hangul"}, Char{U'\U0001F3C0', "an emoji"}, Char{U'\u2605', "a star"}}) {
      EXPECT_TRUE(f->CanDraw(c.cp)) << c.what << " in " << f->name();
      EXPECT_GT(f->Advance(c.cp), 0.2f) << c.what << " in " << f->name();
    }
  EXPECT_FALSE(font->CanDraw(U'\U0010FFFD')) << "a private-use character has no glyph anywhere";

  // Painting rasterises into the atlas: ink appears there, headless too.
  Canvas* canvas = CreateCanvas("Canvas");
  Text* t = Label(canvas, "\u0416", {200, 200}, 80);
  t->SetColor(Color::Black());
  UiPainter painter;
  Canvas::PaintAll(painter);
  ASSERT_EQ(painter.quadCount(), 1u);
  const auto& v = painter.list().vertices;
  const ImageData atlas = Font::atlas()->ReadPixels();
  int inked = 0;
  for (int y = 0; y < atlas.height; ++y)
    for (int x = 0; x < atlas.width; ++x)
      if (atlas.rgba[static_cast<size_t>((y * atlas.width + x) * 4 + 3)] > 128) ++inked;
  EXPECT_GT(inked, 200) << "an 80 px glyph leaves plenty of ink";
  // The quad is about the glyph's size on screen, at whole pixels.
  float w = v[2].position.x - v[0].position.x, h = v[2].position.y - v[0].position.y;
  EXPECT_GT(w, 40);
  EXPECT_LT(w, 120);
  EXPECT_GT(h, 40);
  EXPECT_EQ(v[0].position.x, std::round(v[0].position.x));
}

TEST_F(UiTest, OutlineAndShadowDrawUnderTheText) {
  Canvas* canvas = CreateCanvas("Canvas");
  Text* t = Label(canvas, "AB", {400, 100});
  auto quads = [] {
    UiPainter p;
    Canvas::PaintAll(p);
    return p.quadCount();
  };
  EXPECT_EQ(quads(), 2u);
  t->SetShadow(Color(0, 0, 0, 0.5f), {3, -3});
  EXPECT_EQ(quads(), 4u);
  t->SetOutline(Color::Black(), 3);
  EXPECT_EQ(quads(), 4u) << "an outline is one quad a glyph";
  t->SetFontSize(1100);
  for (int frame = 0; frame < 3; ++frame) {  // room for glyphs this big
    quads();
    Font::BeginFrame();
  }
  EXPECT_EQ(quads(), 18u) << "an outline too big for the glyph atlas is eight copies of the glyphs";
  t->SetFontSize(60);
  t->ClearEffects();
  t->SetColor(Color::Clear());
  EXPECT_EQ(quads(), 0u) << "invisible text costs nothing";
}

TEST_F(UiTest, TheGlyphAtlasGrowsWhenItFillsAndKeepsEveryGlyphDrawn) {
  Canvas* canvas = CreateCanvas("Canvas");
  // Big letters of two sizes: more ink than a small atlas holds.
  Text* a = Label(canvas, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", {4000, 400}, 110);
  Text* b = Label(canvas, "abcdefghijklm", {4000, 400}, 100);
  const int before = Font::atlas()->width();
  UiPainter painter;
  for (int frame = 0; frame < 8; ++frame) Canvas::PaintAll(painter);
  const int after = Font::atlas()->width();
  EXPECT_GT(after, std::min(before, 1024)) << "the atlas grew instead of dropping glyphs every frame";
  EXPECT_EQ(Font::atlas()->height(), after);
  // Once it has room, every letter is there and its quad samples inked atlas pixels.
  ASSERT_EQ(painter.quadCount(), a->glyphs().size() + b->glyphs().size());
  const ImageData atlas = Font::atlas()->ReadPixels();
  const auto& v = painter.list().vertices;
  for (size_t q = 0; q < painter.quadCount(); ++q) {
    const Vec2 lo = v[q * 4].uv, hi = v[q * 4 + 2].uv;  // bottom-left and top-right
    ASSERT_GE(lo.x, 0.0f);
    ASSERT_LE(hi.y, 1.0f);
    int ink = 0;
    for (int y = static_cast<int>((1.0f - hi.y) * atlas.height); y < static_cast<int>((1.0f - lo.y) * atlas.height);
         ++y)
      for (int x = static_cast<int>(lo.x * atlas.width); x < static_cast<int>(hi.x * atlas.width); ++x)
        ink += atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 128;
    EXPECT_GT(ink, 200) << "glyph " << q << " points at empty atlas";
  }
}
