// A label's outline is drawn as one quad a glyph; these draw it against what eight shifted copies
// of the label under it show (the way outlines were drawn before), on the real rasteriser.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/render/ImageFile.h"
#include "platform/render/Renderer.h"
#include "ui/UiFixture.h"

using namespace platform;

namespace {

class TextOutlineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SuiteGl::Open(); }
  static void TearDownTestSuite() { SuiteGl::Close(); }
  void SetUp() override {
    if (!SuiteGl::Fresh()) GTEST_SKIP() << "no OpenGL context: " << SuiteGl::reason;
    canvas = CreateCanvas("Canvas");
    auto* back = CreateUiObject("Back", &canvas->transform());
    back->Stretch();
    back->gameObject().AddComponent<Image>()->SetColor(Color::Bytes(90, 160, 230));
  }
  void TearDown() override { Engine::Reset(); }

  // A label in `holder`'s frame at `at` (canvas units).
  Text* Label(RectTransform* holder, const std::string& s, float fontSize, Color color, Vec2 at) {
    auto* rt = CreateUiObject("Label", &holder->transform());
    rt->Place({0.5f, 0.5f}, {900, 300}, at);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->SetFontSize(fontSize);
    t->SetWrap(false);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetColor(color);
    t->SetText(s);
    return t;
  }
  // The second frame: a glyph atlas that filled in the first has grown.
  ImageData Draw() {
    Engine::Get().Frame(1.0f / 60.0f);
    Engine::Get().Frame(1.0f / 60.0f);
    return SuiteGl::gl->ReadPixels();
  }
  // How far apart two pictures are, in 1/255 steps of one colour channel: the largest
  // difference, and the mean over the pixels that differ.
  struct Difference {
    int largest = 0;
    double mean = 0;
  };
  static Difference Compare(const ImageData& a, const ImageData& b) {
    Difference d;
    long total = 0, pixels = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
      int most = 0;
      for (size_t c = 0; c < 3; ++c)
        most = std::max(most, std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])));
      d.largest = std::max(d.largest, most);
      total += most;
      pixels += most > 0;
    }
    d.mean = pixels ? static_cast<double>(total) / static_cast<double>(pixels) : 0.0;
    return d;
  }

  Canvas* canvas = nullptr;
};

TEST_F(TextOutlineTest, OneQuadAGlyphLooksLikeEightShiftedCopies) {
  struct Case {
    const char* name;
    const char* text;
    float fontSize;  // canvas units; 90 draws at 45 px, 75 at 37.5 px (38 px glyphs drawn smaller)
    float distance;  // canvas units: 3 is 1.5 px, so each copy's rounding decides 1 or 2 px
    Vec2 at;         // where the label sits, off whole pixels
    float degrees;   // turned text is not snapped to pixels
    Color outline;
    float fade;   // the label's alpha
    int largest;  // the differences allowed, 1/255 steps
    double mean;
  };
  // The rasteriser samples the last column of a glyph's quad drawn smaller than its texels a
  // little further out than the pixel's centre, so eight such quads and one made on the pixel
  // grid part there by up to about 40/255, one pixel wide, on the right sides of glyphs.
  const Case cases[] = {
      {"fractional distance on whole pixels", "Rag 8", 90, 3.0f, {0.3f, 0.9f}, 0, Color::Bytes(44, 52, 78), 1, 3, 1.1},
      {"38 px glyphs drawn at 37.5 px", "Rag 8", 75, 5.0f, {-0.7f, 0.4f}, 0, Color::Bytes(214, 120, 10), 1, 40, 5},
      {"256 px glyphs drawn at 300 px", "3", 600, 16.0f, {0.3f, 0.9f}, 0, Color::Bytes(44, 52, 78), 1, 8, 1.5},
      {"a translucent outline colour", "Rag 8", 90, 7.0f, {0.1f, -0.6f}, 0, Color(0, 0, 0, 0.4f), 1, 3, 1.1},
      {"turned text", "Rag 8", 90, 6.0f, {0.0f, 0.0f}, 12, Color::Black(), 1, 56, 8},
      {"fading", "Rag 8", 90, 8.0f, {0.3f, 0.9f}, 0, Color::Bytes(44, 52, 78), 0.5f, 40, 12},
      {"fading, translucent colour", "Rag 8", 90, 8.0f, {0.3f, 0.9f}, 0, Color(0, 0, 0, 0.5f), 0.3f, 85, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* holder = CreateUiObject("Holder", &canvas->transform());
    holder->Place({0.5f, 0.5f}, {900, 300});
    holder->transform().SetLocalEulerAngles({0, 0, c.degrees});
    auto* copies = CreateUiObject("Copies", &holder->transform());
    copies->Stretch();
    const float d = c.distance;
    const Color white(1, 1, 1, c.fade);
    Color faded = c.outline;
    faded.a *= c.fade;
    for (Vec2 o :
         {Vec2(-d, 0), Vec2(d, 0), Vec2(0, -d), Vec2(0, d), Vec2(-d, -d), Vec2(d, -d), Vec2(-d, d), Vec2(d, d)})
      Label(copies, c.text, c.fontSize, faded, c.at + o);
    Label(copies, c.text, c.fontSize, white, c.at);
    Text* one = Label(holder, c.text, c.fontSize, white, c.at);
    one->SetOutline(c.outline, d);

    one->gameObject().SetActive(false);
    const ImageData eight = Draw();
    copies->gameObject().SetActive(false);
    one->gameObject().SetActive(true);
    const ImageData single = Draw();
    const Difference diff = Compare(eight, single);
    EXPECT_LE(diff.largest, c.largest);
    EXPECT_LE(diff.mean, c.mean);
    if (const char* dir = std::getenv("BALLSPIRE_SHOT_DIR"); dir && *dir) {
      std::string error, name = std::string(dir) + "/outline_" + std::to_string(&c - cases);
      WritePng(name + "_eight.png", eight, error);
      WritePng(name + "_one.png", single, error);
    }
    Destroy(&holder->gameObject());
  }
}

}  // namespace
