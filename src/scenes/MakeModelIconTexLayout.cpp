// The scene "MakeModelIconTex": an orthographic camera rendering the skin models into the icon
// texture, a light, and a canvas showing the texture (drag to pan) with the "MakeTex" button.
#include "scenes/MakeModelIconTexLayout.h"

#include "content/AssetCatalogue.h"
#include "platform/render/Light.h"
#include "platform/ui/Ui.h"
#include "scenes/CommonStyle.h"
#include "tools/ImageDragMover.h"

namespace scenes {

using namespace platform;
using MakeModelIconTexSceneGroup::MakeModelIconTexScene;

namespace {

// Turn about the model's up axis first, then tilt it toward the viewer (negative shows the top),
// written as the Euler angles a transform takes.
Vec3 YawThenTilt(float yaw, float tilt) {
  return math::EulerAngles(math::AngleAxis(tilt, Vec3(1, 0, 0)) * math::AngleAxis(yaw, Vec3(0, 1, 0)));
}

}  // namespace

std::vector<MakeModelIconTexScene::ModelGroup> IconModelGroups() {
  namespace cat = catalogue;
  // Balls are 0.5 across: 110 fills 86% of the cell. A block (one cell of the tower, a little
  // over a unit each way) seen from its outer corner is about 1.5 across.
  return {
      {"Ball", 0, cat::SKIN_BALL_MAX - 1, YawThenTilt(25, -18), 110.0f},
      {"Block", cat::SKIN_BALL_MAX, cat::SKIN_MAX - 1, YawThenTilt(65, -24), 40.0f},
  };
}

void BuildMakeModelIconTexScene() {
  BuildScope scope;
  RenderSettings::SetAmbient(Color(0.62f, 0.64f, 0.70f, 1), Color(0.36f, 0.34f, 0.38f, 1));
  RenderSettings::SetRimStrength(0.3f);
  GameObject* lightObj = GameObject::Create("Light");
  lightObj->transform().LookAt(Vec3(0.45f, -0.75f, 0.55f));  // from the upper left, in front
  lightObj->AddComponent<Light>()->SetIntensity(0.75f);

  // The models stand at z = 0, up to about 60 units deep either way.
  GameObject* camObj = GameObject::Create("IconCamera");
  camObj->transform().SetPosition({0, 0, -500});
  Camera* camera = camObj->AddComponent<Camera>();
  camera->SetClipPlanes(1.0f, 1000.0f);
  camera->SetBackgroundColor(Color(0, 0, 0, 0));  // transparent around the icons
  camera->SetClearFlags(CameraClear::SolidColor);

  // Clears the screen behind the canvas; it looks away from the models and sees nothing.
  GameObject* screenObj = GameObject::Create("ScreenCamera");
  screenObj->transform().SetPosition({0, 0, -5000});
  Camera* screenCam = screenObj->AddComponent<Camera>();
  screenCam->SetClipPlanes(0.3f, 1.0f);
  screenCam->SetBackgroundColor(Color(0.23f, 0.24f, 0.27f, 1));
  screenCam->SetDepth(1);

  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  Canvas* canvas = CreateCanvas("IconCanvas", 0);
  RectTransform* rawRt = CreateUiObject("RawImage", &canvas->transform());
  rawRt->Place({0.5f, 0.5f}, {2048, 1024});
  RawImage* raw = rawRt->gameObject().AddComponent<RawImage>();
  rawRt->gameObject().AddComponent<MakeModelIconTexSceneGroup::ImageDragMover>();

  GameObject* root = GameObject::Create("MakeModelIconTexScene");
  auto* scene = root->AddComponent<MakeModelIconTexScene>();
  scene->SetSceneData(camera, raw, IconModelGroups());

  Button* btn = style::MakeButton("ButtonMakeTex", &canvas->transform(), {0.5f, 0.0f}, {0, 120}, {360, 120}, "MakeTex",
                                  style::BLUE, 56);
  Ref<MakeModelIconTexScene> target(scene);
  btn->onClick.AddListener([target] {
    if (MakeModelIconTexScene* s = target.get()) s->OnClickButtonMakeTex();
  });
}

}  // namespace scenes
