// The scene "Splash": the Ballspire logo on a bright sky, drawn with shapes and text.
#include "scenes/SplashLayout.h"

#include "scenes/CommonStyle.h"
#include "shell/LogoFit.h"
#include "shell/SplashScene.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::style;

// A shape covering a fraction of the logo (so it follows the logo's size), its corner radius in
// canvas units at the logo's full size (0: square corners) kept in proportion by `fit`.
Image* Part(const char* name, SplashSceneGroup::LogoFit* fit, Transform* parent, Vec2 min, Vec2 max, float radius,
            Color color) {
  RectTransform* rt = CreateUiObject(name, parent);
  rt->SetAnchors(min, max);
  rt->SetSizeDelta({0, 0});
  Image* img = rt->gameObject().AddComponent<Image>();
  img->SetColor(color);
  if (radius > 0) fit->AddShape(img, radius);
  img->SetRaycastTarget(false);
  return img;
}

// The logo: a ball bouncing over a short tower of blocks, the name under them and the tagline
// under the name, all in fractions of the logo's rectangle.
void BuildLogo(RectTransform* logo) {
  using SplashSceneGroup::LogoFit;
  using SplashSceneGroup::SplashScene;
  Transform* l = &logo->transform();
  auto* fit = logo->gameObject().AddComponent<LogoFit>(logo, logo->anchoredPosition());
  const Color blockA = Color::Bytes(255, 140, 90), blockB = Color::Bytes(255, 196, 72),
              blockC = Color::Bytes(90, 170, 250);
  // Three rows of blocks narrowing upward, as the tower looks from the front.
  Part("Row0", fit, l, {0.18f, 0.30f}, {0.82f, 0.40f}, 14, blockA);
  Part("Row1", fit, l, {0.25f, 0.41f}, {0.75f, 0.51f}, 14, blockB);
  Part("Row2", fit, l, {0.32f, 0.52f}, {0.68f, 0.62f}, 14, blockC);
  for (int i = 0; i < 3; ++i) {  // seams between the blocks of the bottom row
    float x = 0.34f + 0.16f * static_cast<float>(i);
    Part("Seam", fit, l, {x, 0.30f}, {x + 0.008f, 0.40f}, 0, Color(1, 1, 1, 0.55f));
  }
  Part("BallShadow", fit, l, {0.44f, 0.625f}, {0.56f, 0.645f}, 6, Color(0, 0, 0, 0.12f));
  // The ball is square in canvas units (its height fraction scaled by the logo's aspect), and its
  // corner radius is half its side: a circle.
  const float ballW = 0.15f, ballH = ballW * SplashScene::LOGO_WIDTH / SplashScene::LOGO_HEIGHT;
  Part("Ball", fit, l, {0.5f - ballW / 2, 0.70f}, {0.5f + ballW / 2, 0.70f + ballH},
       ballW * SplashScene::LOGO_WIDTH / 2, Color::White());
  Part("Shine", fit, l, {0.45f, 0.80f}, {0.49f, 0.845f}, 12, Color::Bytes(200, 230, 255));
  Part("Trail", fit, l, {0.38f, 0.90f}, {0.62f, 0.92f}, 5, Color(1, 1, 1, 0.6f));
  RectTransform* nameRt = CreateUiObject("Name", l);
  nameRt->SetAnchors({-0.1f, 0.0f}, {1.1f, 0.28f});
  nameRt->SetSizeDelta({0, 0});
  Text* name = nameRt->gameObject().AddComponent<Text>();
  name->SetText("Ballspire");
  name->SetAlignment(TextAnchor::MiddleCenter);
  name->SetColor(Color::White());
  name->SetShadow(Color(0.05f, 0.25f, 0.55f, 0.45f), {0, -8});
  name->SetRaycastTarget(false);
  fit->AddText(name, LogoFit::NAME_SIZE);
  // The tagline, a gap of 210 units under the logo at its full size, on one line 1000 units wide.
  RectTransform* taglineRt = CreateUiObject("Tagline", l);
  const float halfWidth = 500.0f / SplashScene::LOGO_WIDTH, top = -210.0f / SplashScene::LOGO_HEIGHT,
              bottom = -290.0f / SplashScene::LOGO_HEIGHT;
  taglineRt->SetAnchors({0.5f - halfWidth, bottom}, {0.5f + halfWidth, top});
  taglineRt->SetSizeDelta({0, 0});
  Text* tagline = Label("Text", &taglineRt->transform(), "Race to the top before the tower falls!",
                        LogoFit::TAGLINE_SIZE, Color(1, 1, 1, 0.9f), TextAnchor::MiddleCenter);
  tagline->SetWrap(false);
  fit->AddText(tagline, LogoFit::TAGLINE_SIZE);
}

}  // namespace

void BuildSplashScene() {
  BuildScope scope;
  // The canvas first: the controller hides it on creation, and a canvas hidden before its own
  // creation would not have taken the reference size the logo is fitted against.
  Canvas* canvas = CreateCanvas("SplashCanvas", 0);
  GameObject* root = GameObject::Create("SplashScene");
  auto* scene = root->AddComponent<SplashSceneGroup::SplashScene>();
  Transform* c = &canvas->transform();
  Image* sky = FullScreenMask("Background", c, SKY);
  sky->gameObject().AddComponent<SplashSceneGroup::SplashTapArea>()->SetScene(scene);
  // Soft clouds, placed in fractions of the whole screen (the sky), so that a landscape window
  // spreads them out to the sides instead of crowding them around the logo.
  RectTransform* skyRt = sky->rectTransform();
  const Vec2 portraitSky(Canvas::REFERENCE_WIDTH + 2, Canvas::REFERENCE_HEIGHT + 2);
  for (auto [pos, size] : {std::pair<Vec2, Vec2>{{-300, 640}, {360, 120}},
                           {{330, 470}, {300, 100}},
                           {{-360, -520}, {280, 90}},
                           {{300, -700}, {380, 120}}}) {
    Image* cloud = Panel("Cloud", &skyRt->transform(), Vec2(0.5f, 0.5f) + pos / portraitSky, size, {0, 0},
                         size.y * 0.5f, Color(1, 1, 1, 0.45f));
    cloud->SetRaycastTarget(false);
  }
  RectTransform* logo =
      Node("SplashLogo", c, {0.5f, 0.5f},
           {SplashSceneGroup::SplashScene::LOGO_WIDTH, SplashSceneGroup::SplashScene::LOGO_HEIGHT}, {0, 60});
  BuildLogo(logo);

  scene->SetSceneData(canvas->rectTransform(), logo);
  scene->SetUiCameraCanvases({canvas});
}

}  // namespace scenes
