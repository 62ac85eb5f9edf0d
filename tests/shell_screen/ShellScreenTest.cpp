// The shell's screens drawn in the window shapes a desktop player may give them, checked at points
// projected from the screens' own rectangles.
#include <algorithm>
#include <map>
#include <vector>

#include "ShellScreenFixture.h"
#include "platform/ui/Font.h"
#include "scenes/CommonStyle.h"
#include "shell/SplashScene.h"

using namespace platform;
using namespace shelltest;
using namespace CommonSceneGroup;

namespace {

RectTransform* Rect(const std::string& name) {
  GameObject* o = Engine::Get().FindObject(name);
  return o ? o->GetComponent<RectTransform>() : nullptr;
}
// A layer's element by its path under the layer's root ("Mask/Dialog").
RectTransform* InLayer(Component* layer, std::initializer_list<const char*> path) {
  Transform* t = &layer->transform();
  for (const char* name : path) t = t ? t->Find(name) : nullptr;
  return t ? t->gameObject().GetComponent<RectTransform>() : nullptr;
}
bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.max().x <= outer.max().x + 0.5f &&
         inner.max().y <= outer.max().y + 0.5f;
}
bool Overlap(const UiRect& a, const UiRect& b) {
  return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}
// Where a label's letters are, in screen pixels: its text block as laid out in its rectangle
// (centred labels; the name and the tagline of the splash are).
UiRect InkBox(const Text* text) {
  const UiRect r = text->rectTransform()->screenRect();
  const float s = Canvas::ScaleFactorFor(Input::screenWidth(), Input::screenHeight());
  const Vec2 size{text->preferredWidth() * s, text->preferredHeight() * s};
  return {r.center().x - size.x / 2, r.center().y - size.y / 2, size.x, size.y};
}
// The lines of a laid-out label, as the characters on each (spaces included, as a reader counts).
std::vector<std::u32string> Lines(const Text* text) {
  std::map<float, std::u32string, std::greater<float>> byBaseline;
  for (const Text::Glyph& g : text->glyphs()) byBaseline[g.pen.y] += g.cp;
  std::vector<std::u32string> out;
  for (auto& [y, line] : byBaseline) out.push_back(line);
  return out;
}

// Every shell screen in every window shape: what the player must read or press lies on the
// screen, and nothing of it covers anything else of it. (With BALLSPIRE_SHOT_DIR: 25 pictures.)
TEST_F(ShellScreenTest, EveryScreenKeepsItsPartsOnScreenInEveryWindowShape) {
  for (WindowSize s : WINDOW_SIZES) {
    const std::string size = SizeName(s.w, s.h);
    SCOPED_TRACE(size);
    if (!Window(s.w, s.h)) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
    const UiRect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    Open("Splash");
    Grab("splash-" + size);
    const UiRect logo = Rect("SplashLogo")->screenRect(),
                 name = InkBox(Rect("Name")->gameObject().GetComponent<Text>());
    const UiRect tagline = InkBox(Rect("Tagline")->gameObject().GetComponentInChildren<Text>());
    for (const UiRect& r : {logo, name, tagline}) EXPECT_TRUE(Inside(r, screen));
    EXPECT_FALSE(Overlap(tagline, logo));
    EXPECT_FALSE(Overlap(tagline, name));

    Window(s.w, s.h);
    Open("Tupp");
    Grab("tupp-" + size);
    const UiRect terms = Rect("ButtonTerms")->screenRect(), privacy = Rect("ButtonPrivacy")->screenRect(),
                 agree = Rect("ButtonAgree")->screenRect();
    for (const UiRect& r : {terms, privacy, agree}) EXPECT_TRUE(Inside(r, screen));
    EXPECT_FALSE(Overlap(terms, privacy));
    EXPECT_FALSE(Overlap(privacy, agree));

    OpenTermsPage();
    const ImageData pageShot = Grab("webview-" + size);
    WebViewWidget* view = WebViewLayer::Instance()->webView();
    const UiRect page = view->scrollRect()->viewport()->screenRect(), ok = Rect("ButtonOK")->screenRect(),
                 status = Rect("Status")->screenRect();
    for (const UiRect& r : {page, ok, status}) EXPECT_TRUE(Inside(r, screen));
    EXPECT_FALSE(Overlap(page, status));
    EXPECT_FALSE(Overlap(status, ok));
    // Nothing of the terms screen shows through the layer beside OK.
    const Color mask = InLayer(WebViewLayer::Instance(), {"Mask"})->gameObject().GetComponent<Image>()->color();
    EXPECT_LT(Diff(Pixel(pageShot, agree.x + agree.width * 0.1f, agree.center().y), mask), 0.02f);
    Tap("ButtonOK");
    Frame(2);

    AppSettings settings = AppSettings::Current(), saved = settings;
    settings.probeUrl = FileUrl(dir + "/missing.html");
    AppSettings::SetCurrent(settings);
    ASSERT_TRUE(ConnectionErrorLayer::Instance()->CheckAndDispOn());
    AppSettings::SetCurrent(saved);
    Frame(2);
    Grab("connection-" + size);
    EXPECT_TRUE(Inside(InLayer(ConnectionErrorLayer::Instance(), {"Mask", "Dialog"})->screenRect(), screen));

    Log::Error("The skin model 'Skin/b_99' is not among the packaged assets");
    Frame(2);
    Grab("error-" + size);
    EXPECT_TRUE(Inside(InLayer(ErrorMessageLayer::Instance(), {"Mask", "Dialog"})->screenRect(), screen));
    Log::ResetErrorCount();
  }
}

// In a landscape window the logo keeps its shapes: the ball is round (its outline, not the
// corners of its box, is ball-coloured), and the tagline stands clear under the name on the sky.
TEST_F(ShellScreenTest, LandscapeSplashHasARoundBallAndTheTaglineClearOfTheLogo) {
  for (WindowSize s : {WindowSize{960, 540}, WindowSize{1000, 700}}) {
    const std::string size = SizeName(s.w, s.h);
    SCOPED_TRACE(size);
    if (!Window(s.w, s.h)) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
    Open("Splash");
    const ImageData img = Grab("splash-landscape-" + size);
    const Color white = Color::White(), sky = scenes::style::SKY, shine = Color::Bytes(200, 230, 255);

    const UiRect ball = Rect("Ball")->screenRect();
    ASSERT_NEAR(ball.width, ball.height, 1.0f) << "the ball's box is square";
    const Vec2 c = ball.center();
    const float r = ball.width / 2;
    EXPECT_GT(r, 10.0f) << "the logo is drawn at a size a player sees";
    // Coming in from the sky along each axis and each diagonal, the ball's white begins at its
    // radius: a circle (a box with rounded corners would reach further out along the diagonals).
    for (int i = 0; i < 8; ++i) {
      const float a = static_cast<float>(i) * 3.14159265f / 4;
      const Vec2 dir(std::cos(a), std::sin(a));
      float edge = 1.2f * r;  // clear of the trail above the ball and its shadow below
      EXPECT_LT(Diff(Pixel(img, c.x + dir.x * edge, c.y + dir.y * edge), sky), 0.1f) << "sky beyond the ball";
      while (edge > 0 && Diff(Pixel(img, c.x + dir.x * edge, c.y + dir.y * edge), white) >
                             Diff(Pixel(img, c.x + dir.x * edge, c.y + dir.y * edge), sky))
        edge -= 0.25f;
      EXPECT_NEAR(edge, r, 1.5f) << "the outline at " << i * 45 << " degrees";
      const Vec2 in = c + dir * (0.85f * r);
      const Color inside = Pixel(img, in.x, in.y);
      EXPECT_LT(std::min(Diff(inside, white), Diff(inside, shine)), 0.1f)
          << "ball (or its shine) inside the outline at " << i * 45 << " degrees";
    }

    // The tagline's letters lie below the name's (and its shadow's), with open sky between.
    const Text* nameText = Rect("Name")->gameObject().GetComponent<Text>();
    const Text* taglineText = Rect("Tagline")->gameObject().GetComponentInChildren<Text>();
    const UiRect name = InkBox(nameText), tagline = InkBox(taglineText), logo = Rect("SplashLogo")->screenRect();
    const float shadow = 8 * nameText->fontSize() / 128 * Canvas::ScaleFactorFor(s.w, s.h);
    EXPECT_LT(tagline.max().y, std::min(logo.y, name.y - shadow));
    for (float y = tagline.max().y + 1; y < name.y - shadow - 1; y += 1)
      EXPECT_LT(Diff(Pixel(img, c.x, y), sky), 0.1f) << "sky between the name and the tagline at y " << y;
    int ink = 0;
    for (float y = tagline.y; y < tagline.max().y; y += 1)
      for (float x = tagline.x; x < tagline.max().x; x += 1) ink += Diff(Pixel(img, x, y), white) < 0.15f;
    EXPECT_GT(ink, tagline.width * tagline.height * 0.05f) << "the tagline's letters are drawn";
    EXPECT_GE(taglineText->fontSize() * Canvas::ScaleFactorFor(s.w, s.h), 14.0f) << "readable";
  }
}

// A page in a wide window reads like a page: lines of about 60 to 75 characters in one column
// centred in the frame, body text in a regular weight and at least as large as the game's small
// labels (36 units) in the same window stood upright; the wheel and the keys scroll it.
TEST_F(ShellScreenTest, WidePageKeepsAReadableMeasureAndScrollsByWheelAndKeys) {
  const int w = 960, h = 540;
  if (!Window(w, h)) GTEST_SKIP() << "no OpenGL context can be made: " << reason;
  Open("Tupp");
  OpenTermsPage();
  const ImageData img = Grab("webview-wide-page");
  WebViewWidget* view = WebViewLayer::Instance()->webView();
  ScrollRect* scroll = view->scrollRect();
  RectTransform* content = scroll->content();
  const UiRect page = scroll->viewport()->screenRect();
  const float s = Canvas::ScaleFactorFor(w, h);

  std::vector<Text*> body;
  for (Transform* child : content->transform().children())
    if (Text* t = child->gameObject().GetComponent<Text>(); t && t->font() == Font::Body()) body.push_back(t);
  ASSERT_GE(body.size(), 5u) << "paragraphs and list items";
  EXPECT_EQ(Font::Body()->name(), "DejaVuSans") << "a regular weight, not the bold display font";
  const float smallLabel = 36 * Canvas::ScaleFactorFor(h, w);  // px, the same window upright
  float left = 1e9f, right = -1e9f;
  size_t longest = 0;
  for (Text* t : body) {
    EXPECT_GE(t->fontSize() * s, smallLabel) << t->text();
    const std::vector<std::u32string> lines = Lines(t);
    for (const std::u32string& line : lines) {
      EXPECT_LE(line.size(), 75u) << t->text();
      longest = std::max(longest, line.size());
    }
    if (lines.size() > 1) {
      EXPECT_GE(lines.front().size(), 50u) << "a full line of " << t->text();
    }
    const UiRect r = t->rectTransform()->screenRect();
    left = std::min(left, r.x);
    right = std::max(right, r.max().x);
  }
  EXPECT_GE(longest, 60u);
  // One column, centred: as much white page left of it as right of it, and no letters there.
  EXPECT_NEAR(left - page.x, page.max().x - right, 2.0f);
  EXPECT_GT(left - page.x, page.width * 0.08f) << "the page is wider than the measure";
  const Color paper = Color::White();
  for (float y = page.y + 4; y < page.max().y - 4; y += 3) {
    EXPECT_LT(Diff(Pixel(img, page.x + (left - page.x) * 0.5f, y), paper), 0.05f) << "left margin at y " << y;
    EXPECT_LT(Diff(Pixel(img, right + (page.max().x - right) * 0.5f, y), paper), 0.05f) << "right margin at y " << y;
  }

  // The wheel: three lines a notch; the keys: a notch, a page, the ends.
  const float lineUnits = body.front()->fontSize() * body.front()->lineSpacing() * Font::Body()->lineHeight();
  Input::QueueScroll(page.center(), {0, -1});
  Frame();
  EXPECT_NEAR(content->anchoredPosition().y, 3 * lineUnits, 0.5f);
  const float end = content->size().y - scroll->viewport()->size().y;
  struct Step {
    KeyCode key;
    float y;
  } steps[] = {{KeyCode::Up, 0},
               {KeyCode::PageDown, scroll->viewport()->size().y - 3 * lineUnits},
               {KeyCode::End, end},
               {KeyCode::Home, 0}};
  for (const Step& k : steps) {
    Input::QueueKey(k.key, true);
    Frame();
    Input::QueueKey(k.key, false);
    Frame();
    EXPECT_NEAR(content->anchoredPosition().y, k.y, 0.5f) << static_cast<int>(k.key);
  }
  // At the end, the last paragraph is drawn inside the frame.
  Input::QueueKey(KeyCode::End, true);
  Frame(2);
  const ImageData atEnd = Grab("webview-wide-page-end");
  const UiRect last = content->transform().children().back()->gameObject().GetComponent<RectTransform>()->screenRect();
  EXPECT_TRUE(Inside(last, page));
  int ink = 0;
  for (float x = last.x; x < last.max().x; x += 1)
    for (float y = last.y; y < last.max().y; y += 1) ink += Diff(Pixel(atEnd, x, y), paper) > 0.8f;
  EXPECT_GT(ink, 50) << "its letters";
  EXPECT_EQ(Log::ErrorCount(), 0);
}

}  // namespace
