// The scene "Splash": the Ballspire logo on a bright sky, drawn with shapes and text.
#include "scenes/SplashLayout.h"

#include "scenes/CommonStyle.h"
#include "shell/LogoNameFit.h"
#include "shell/SplashScene.h"

namespace scenes {
namespace {

using namespace platform;
using namespace scenes::style;

// A child covering a fraction of its parent (so it follows the parent's size).
Image* Part(const char* name, Transform* parent, Vec2 min, Vec2 max, float radius, Color color) {
  RectTransform* rt = CreateUiObject(name, parent);
  rt->SetAnchors(min, max);
  rt->SetSizeDelta({0, 0});
  Image* img = rt->gameObject().AddComponent<Image>();
  img->SetRoundedRect(radius, color);
  img->SetRaycastTarget(false);
  return img;
}

// The logo: a ball bouncing over a short tower of blocks, and the name under them.
void BuildLogo(RectTransform* logo) {
  Transform* l = &logo->transform();
  const Color blockA = Color::Bytes(255, 140, 90), blockB = Color::Bytes(255, 196, 72),
              blockC = Color::Bytes(90, 170, 250);
  // Three rows of blocks narrowing upward, as the tower looks from the front.
  Part("Row0", l, {0.18f, 0.30f}, {0.82f, 0.40f}, 14, blockA);
  Part("Row1", l, {0.25f, 0.41f}, {0.75f, 0.51f}, 14, blockB);
  Part("Row2", l, {0.32f, 0.52f}, {0.68f, 0.62f}, 14, blockC);
  for (int i = 0; i < 3; ++i) {  // seams between the blocks of the bottom row
    float x = 0.34f + 0.16f * static_cast<float>(i);
    Part("Seam", l, {x, 0.30f}, {x + 0.008f, 0.40f}, 0, Color(1, 1, 1, 0.55f));
  }
  Part("BallShadow", l, {0.44f, 0.625f}, {0.56f, 0.645f}, 6, Color(0, 0, 0, 0.12f));
  Part("Ball", l, {0.425f, 0.70f}, {0.575f, 0.875f}, 40, Color::White());
  Part("Shine", l, {0.45f, 0.80f}, {0.49f, 0.845f}, 10, Color::Bytes(200, 230, 255));
  Part("Trail", l, {0.38f, 0.90f}, {0.62f, 0.92f}, 5, Color(1, 1, 1, 0.6f));
  RectTransform* nameRt = CreateUiObject("Name", l);
  nameRt->SetAnchors({-0.1f, 0.0f}, {1.1f, 0.28f});
  nameRt->SetSizeDelta({0, 0});
  Text* name = nameRt->gameObject().AddComponent<Text>();
  name->SetText("Ballspire");
  name->SetFontSize(SplashSceneGroup::LogoNameFit::NAME_SIZE);
  name->SetAlignment(TextAnchor::MiddleCenter);
  name->SetColor(Color::White());
  name->SetShadow(Color(0.05f, 0.25f, 0.55f, 0.45f), {0, -8});
  name->SetRaycastTarget(false);
  logo->gameObject().AddComponent<SplashSceneGroup::LogoNameFit>(logo, name);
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
  // Soft clouds.
  for (auto [pos, size] : {std::pair<Vec2, Vec2>{{-300, 640}, {360, 120}},
                           {{330, 470}, {300, 100}},
                           {{-360, -520}, {280, 90}},
                           {{300, -700}, {380, 120}}}) {
    Image* cloud = Panel("Cloud", c, {0.5f, 0.5f}, size, pos, size.y * 0.5f, Color(1, 1, 1, 0.45f));
    cloud->SetRaycastTarget(false);
  }
  RectTransform* logo =
      Node("SplashLogo", c, {0.5f, 0.5f},
           {SplashSceneGroup::SplashScene::LOGO_WIDTH, SplashSceneGroup::SplashScene::LOGO_HEIGHT}, {0, 60});
  BuildLogo(logo);
  Text* footer =
      Label("Footer", c, "Race to the top before the tower falls!", 40, Color(1, 1, 1, 0.9f), TextAnchor::MiddleCenter);
  footer->rectTransform()->Place({0.5f, 0.5f}, {1000, 80}, {0, -420});

  scene->SetSceneData(canvas->rectTransform(), logo);
  scene->SetUiCameraCanvases({canvas});
}

}  // namespace scenes
