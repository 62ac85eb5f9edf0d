#include "scenes/Game07Layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "balls/Game07BallShadows.h"
#include "balls/Game07KeyFinger.h"
#include "balls/Game07StageBall.h"
#include "balls/Game07TouchArea.h"
#include "balls/TouchSensor.h"
#include "content/AssetCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ModelTemplateBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "progression/Game07ResultEfctMng.h"
#include "progression/Game07Scene.h"
#include "race/Game07Backdrop.h"
#include "race/Game07CountdownLabel.h"
#include "race/Game07CrumbleGauge.h"
#include "race/Game07DeviceHint.h"
#include "race/Game07Manager.h"
#include "race/Game07PlayerRing.h"
#include "race/Game07ScreenVignette.h"
#include "race/Game07SkyGradient.h"
#include "race/Game07StageItemCoin.h"
#include "race/Game07StageItemJump.h"
#include "race/Game07StageItemScratch.h"
#include "race/Game07SunFollow.h"
#include "race/Game07TowerLook.h"
#include "scenes/CommonLayout.h"
#include "scenes/CommonStyle.h"
#include "scenes/Game07MenuLayers.h"
#include "scenes/Game07ResultLayout.h"
#include "scenes/Game07TitleLayout.h"
#include "shell/CommonScene.h"

namespace scenes {
namespace {
using namespace platform;
using namespace scenes::style;
using namespace Game07SceneGroup;

constexpr float CAMERA_FOV = 50.0f;
const Color GOAL_GOLD = Color::Bytes(255, 200, 40);
const Color CRUMBLED_RED = Color::Bytes(214, 84, 64, 230);

// ---------------------------------------------------------------------------------------------
// Backdrop

// The core's wall, one unit tall from y = -0.5 (no inner wall or bottom to shade for nothing),
// its corners on the round core at these angles (degrees, growing from +x toward +z; the last is
// the first one round). Its u is the angle in turns, v the height.
MeshData CoreWall(float radius, const std::vector<float>& degrees) {
  MeshData m;
  for (float d : degrees) {
    const float a = d * DEG2RAD;
    const Vec3 n(std::cos(a), 0.0f, std::sin(a));
    for (float y : {-0.5f, 0.5f}) {
      m.positions.push_back(Vec3(n.x * radius, y, n.z * radius));
      m.normals.push_back(n);
      m.uvs.push_back(Vec2(d / 360.0f, y + 0.5f));
    }
  }
  for (size_t i = 0; i + 1 < degrees.size(); ++i) {
    const uint32_t b = static_cast<uint32_t>(i * 2);
    // Clockwise seen from outside (left-handed: angle grows from +x toward +z).
    for (uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) m.indices.push_back(k);
  }
  return m;
}

// The wall's corners for a camera at angle 0: every 7.5 degrees where the outline can be (from
// 52.5 to 97.5 degrees either side, for a camera from 3.3 units off the axis to far away), wide
// faces elsewhere: across the middle of the view, and at the back, which faces away. A software
// rasteriser fills a few wide triangles much faster than many thin strips; Game07TowerCore keeps
// the wall turned to the camera.
std::vector<float> CoreWallDegrees() {
  std::vector<float> d;
  for (float a = -52.5f; a < 52.0f; a += 21.0f) d.push_back(a);  // the middle: 5 faces of 21
  for (float a = 52.5f; a < 97.0f; a += 7.5f) d.push_back(a);
  for (float a = 97.5f; a < 262.0f; a += 55.0f) d.push_back(a);  // the back: 3 faces of 55
  for (float a = 262.5f; a < 307.0f; a += 7.5f) d.push_back(a);
  d.push_back(307.5f);
  return d;
}

// The core's top, a disc of `segments` at y = 0.5 (u, v across it 0..1).
MeshData CoreTop(float radius, int segments) {
  MeshData m;
  m.positions.push_back(Vec3(0.0f, 0.5f, 0.0f));
  m.normals.push_back(Vec3(0, 1, 0));
  m.uvs.push_back(Vec2(0.5f, 0.5f));
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
    m.positions.push_back(Vec3(std::cos(a) * radius, 0.5f, std::sin(a) * radius));
    m.normals.push_back(Vec3(0, 1, 0));
    m.uvs.push_back(Vec2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
  }
  for (int i = 0; i < segments; ++i)
    for (uint32_t k : {0, 2 + i, 1 + i}) m.indices.push_back(static_cast<uint32_t>(k));
  return m;
}

// An object with one mesh renderer at a local position and scale, its material made as it is
// instantiated (the tower being played decides it).
Prefab MeshTemplate(const char* name, MeshPtr mesh, std::function<MaterialPtr()> material, Vec3 pos, Vec3 scale) {
  return Prefab(name, [=](Transform* parent) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->transform().SetLocalPosition(pos);
    obj->transform().SetLocalScale(scale);
    obj->AddComponent<MeshRenderer>(mesh, material());
    return obj;
  });
}

// The sky, the ground and the tower's core, each in the look of the tower played.
void BuildBackdrop(Game07Manager* m, Camera* cam) {
  auto look = [] { return Game07TowerLook::Of(Game07Scene::stageIdx()); };
  // The core: its wall and, on a child the wall's turning leaves still, its top; each with the
  // tower's pattern, one tile per cell: 16 round the tower, one a floor.
  const float coreRadius = Game07Manager::TOWER_RADIUS - 0.55f;
  const MeshPtr coreWall = Mesh::Create(CoreWall(coreRadius, CoreWallDegrees()));
  const MeshPtr coreTop = Mesh::Create(CoreTop(coreRadius, 48));
  auto coreMaterial = [m, look] {
    MaterialPtr mat = Material::Create(look().core);
    mat->SetPattern(Game07TowerLook::PatternShader(look().pattern));
    mat->SetMainTextureScale(
        Vec2(static_cast<float>(Game07Manager::CELL_SIZE_X), static_cast<float>(m->stageFloorMax())));
    return mat;
  };
  Prefab core("TowerCore", [=](Transform* parent) {
    GameObject* obj = GameObject::Create("TowerCore", parent);
    obj->AddComponent<MeshRenderer>(coreWall, coreMaterial());
    GameObject* top = GameObject::Create("TowerCoreTop", &obj->transform());
    top->AddComponent<MeshRenderer>(coreTop, coreMaterial());
    return obj;
  });
  Prefab ground = MeshTemplate(
      "Ground", Mesh::Create(primitives::Cube()), [look] { return Material::Create(look().ground); },
      Vec3(0.0f, -0.15f, 0.0f), Vec3(400.0f, 0.3f, 400.0f));
  // A quad far behind everything, filling the view with the sky's vertical gradient, wide enough
  // for any window shape.
  std::array<MeshPtr, Game07Manager::STAGE_MAX> skies;
  for (int k = 0; k < Game07Manager::STAGE_MAX; ++k) {
    const Game07TowerLook& l = Game07TowerLook::Of(k);
    skies[static_cast<size_t>(k)] = Mesh::Create(Game07SkyGradient::Mesh(l.skyTop, l.skyBottom, nullptr));
  }
  const float dist = 400.0f;
  const float h = 2.0f * dist * std::tan(CAMERA_FOV * 0.5f * DEG2RAD) * 1.05f;
  const MaterialPtr unlit = Material::Create(Color::White(), false);
  Prefab sky("SkyGradient", [=](Transform* parent) {
    GameObject* obj = GameObject::Create("SkyGradient", parent);
    obj->transform().SetLocalPosition(Vec3(0.0f, 0.0f, dist));
    obj->transform().SetLocalScale(Vec3(h * 2.5f, h, 1.0f));
    const int k = std::clamp(Game07Scene::stageIdx(), 0, Game07Manager::STAGE_MAX - 1);
    obj->AddComponent<MeshRenderer>(skies[static_cast<size_t>(k)], unlit);
    return obj;
  });
  GameObject::Create("Backdrop")->AddComponent<Game07Backdrop>(m, cam, core, ground, sky);
  GameObject::Create("BallShadows")->AddComponent<Game07BallShadows>(m);
}

// The player's ring: a white band between two dark lines, so it stands out on light and dark alike.
SpritePtr RingSprite() {
  const int n = 128;
  ImageData img{n, n, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Coverage of the band [a, b] with a pixel's worth of soft edge.
      auto band = [d](float a, float b) {
        return math::Clamp01((d - a) * n * 0.5f) * math::Clamp01((b - d) * n * 0.5f);
      };
      const float ink = band(0.70f, 0.98f), white = band(0.76f, 0.92f);
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = static_cast<uint8_t>(white * 255.0f + (1.0f - white) * INK.r * 255.0f);
      p[1] = static_cast<uint8_t>(white * 255.0f + (1.0f - white) * INK.g * 255.0f);
      p[2] = static_cast<uint8_t>(white * 255.0f + (1.0f - white) * INK.b * 255.0f);
      p[3] = static_cast<uint8_t>(std::max(ink * 0.9f, white) * 255.0f);
    }
  return Sprite::Create(Texture::FromImage(img));
}

// ---------------------------------------------------------------------------------------------
// Templates

// An item: its packaged model (or, without screen assets or when it is missing, an empty object)
// with the item's component on it.
template <class Item>
Prefab ItemTemplate(const char* name, const char* modelPath, bool screenAssets) {
  std::shared_ptr<const Prefab> model;
  if (screenAssets) {
    model = Assets::LoadObjectTemplate(modelPath);
    if (!model) Log::Warning(std::string("Game07: item model ") + modelPath + " is missing; the item is invisible");
  }
  return Prefab(name, [name, model](Transform* parent) {
    GameObject* obj = model ? model->Instantiate(parent) : nullptr;
    if (!obj) obj = GameObject::Create(name, parent);
    obj->AddComponent<Item>();
    return obj;
  });
}

ParticleSettings JumpSparkleSettings() {
  ParticleSettings s;
  s.playOnStart = false;
  s.loop = true;
  s.rate = 70.0f;
  s.lifetime = 0.55f;
  s.speed = 0.9f;
  s.coneAngle = 35.0f;
  s.emitRadius = 0.12f;
  s.startSize = 0.2f;
  s.endSize = 0.0f;
  s.additive = true;
  s.maxParticles = 80;
  return s;
}

Prefab BallTemplate() {
  return Prefab("Ball", [](Transform* parent) {
    GameObject* obj = GameObject::Create("Ball", parent);
    auto* ball = obj->AddComponent<Game07StageBall>();
    GameObject* sparkle = GameObject::Create("JumpSparkle", &obj->transform());
    sparkle->transform().SetLocalPosition(Vec3(0.0f, 0.1f, 0.0f));
    sparkle->transform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));  // +z points down: sparks trail below
    ball->_psJumpEfct = sparkle->AddComponent<ParticleSystem>(JumpSparkleSettings());
    // The full-height jump sparkles gold; a jump item's flight leaves a cool trail.
    ball->_psJumpLooks[0] = Gradient({{Color(1.0f, 0.97f, 0.7f), 0}, {Color(1.0f, 0.62f, 0.12f), 1}}, {{1, 0}, {0, 1}});
    ball->_psJumpLooks[1] = Gradient({{Color(0.7f, 1.0f, 1.0f), 0}, {Color(0.35f, 0.45f, 1.0f), 1}}, {{1, 0}, {0, 1}});
    // The ball's own positional channel: heard full within 10 units of the race camera (the
    // player's ball is always about that close), fainter for balls far round the tower.
    auto* as = obj->AddComponent<AudioSource>();
    as->SetSpatial(true);
    as->SetDistanceRange(10.0f, 40.0f);
    ball->_as3DSE = as;
    return obj;
  });
}

ParticleSettings TowerTopSettings() {
  ParticleSettings s;
  s.playOnStart = false;
  s.loop = true;
  s.rate = 90.0f;
  s.lifetime = 1.3f;
  s.speed = 3.0f;
  s.coneAngle = 22.0f;
  s.gravity = 2.5f;
  s.startSize = 0.4f;
  s.endSize = 0.05f;
  s.emitRadius = 0.2f;
  s.additive = false;  // added light washes out to white against the pale top
  s.colorOverLife =
      Gradient({{Color(1.0f, 0.85f, 0.2f), 0}, {Color(1.0f, 0.35f, 0.55f), 1}}, {{1, 0}, {0.9f, 0.6f}, {0, 1}});
  return s;
}

// ---------------------------------------------------------------------------------------------
// HUD

// The touch area, the goal orbit's screen effect, the game layer (name labels, height track,
// place icon, popup, tutorial line) and the countdown overlay, wired into the manager. With the
// title, the title's side frame comes out of the same sheet in the same pass and is returned: a
// sheet decodes from its top row down to the lowest picture asked for, and the frame lies below
// the HUD's pictures (a pass of its own took 13 ms at 1080 x 1920, most of it the rows above).
SpritePtr BuildHud(Game07Manager* m, bool screenAssets, bool withTitle) {
  // Copied out now: the HUD's first frames are the race's, which compile its shaders as it is.
  std::vector<std::string> names = {"place_1",    "place_2",    "place_3",    "place_4",    "place_5",
                                    "jump_exp_0", "jump_exp_1", "jump_exp_2", "jump_exp_3", "jump_exp_4"};
  if (withTitle) names.push_back("side_frame");
  const std::vector<SpritePtr> ui =
      ScreenSprites(catalogue::GAME_UI_SHEET, names, screenAssets, "Game07", SpriteCopy::Now);
  const SpritePtr circle =
      ScreenSprites(catalogue::UI_COMMON_SHEET, {"circle"}, screenAssets, "Game07", SpriteCopy::Now)[0];

  Canvas* canvas = CreateCanvas("Game07Canvas", 0);
  Transform* root = &canvas->transform();

  // The touch area first, so every HUD element is drawn over it (none of them catches the pointer).
  RectTransform* touch = CreateUiObject(GAME07_TOUCH_AREA, root);
  touch->Stretch();
  touch->gameObject().AddComponent<Game07TouchArea>();
  m->_touchSensor = touch->gameObject().AddComponent<TouchSensor>();
  touch->gameObject().AddComponent<Game07KeyFinger>();

  // Camera screen effect of the goal orbit, under the labels.
  RectTransform* efct = CreateUiObject("CameraScreenEfct", root);
  efct->Stretch();
  efct->SetSizeDelta(Vec2(600.0f, 800.0f));  // past the reference area, for wide and tall windows
  efct->gameObject().AddComponent<Game07ScreenVignette>();
  m->_gobjCameraScreenEfct = &efct->gameObject();

  RectTransform* game = CreateUiObject(GAME07_GAME_LAYER, root);
  game->Stretch();
  m->_gobjGameLayer = &game->gameObject();
  Transform* g = &game->transform();

  // The player's ring, under every label.
  RectTransform* ring = Node("PlayerRing", g, {0.5f, 0.5f}, {100, 100}, {0, 0});
  Image* ringImage = Picture(ring, RingSprite());
  ringImage->SetRaycastTarget(false);
  game->gameObject().AddComponent<Game07PlayerRing>(m, ringImage);  // on the layer: it hides the ring

  // Name labels: pivot at the bottom so the label sits just above the ball; the player's (slot 4)
  // last, on top of the others.
  for (int s = 0; s < Game07Manager::BALL_MAX; ++s) {
    Image* frame = Panel(("BallName" + std::to_string(s)).c_str(), g, {0.5f, 0.5f}, {200, 66}, {0, 0}, 30.0f,
                         Color(0.3f, 0.3f, 0.3f, 0.7f), {0.5f, 0.0f});
    frame->SetRaycastTarget(false);
    Text* t = Label("Name", &frame->transform(), "", 42.0f, Color::White(), TextAnchor::MiddleCenter);
    t->SetWrap(false);
    t->SetShadow(Color(0, 0, 0, 0.35f), Vec2(0, -3));
    m->_imageBallNameFrames[s] = frame;
    m->_textBallNameLabels[s] = t;
  }

  // Height track on the left: floor 0 at its foot, the top at its head; the player's marker last (on top).
  Image* track = Panel("HeightTrack", g, {0.0f, 0.5f}, {36, 1050}, {64, -40}, 18.0f, Color(0.1f, 0.12f, 0.22f, 0.35f));
  track->SetRaycastTarget(false);
  RectTransform* flag = Node("GoalFlag", &track->transform(), {0.5f, 1.0f}, {120, 60}, {14, 40});
  Text* goal = Label("Goal", &flag->transform(), "Goal", 40.0f, Color::White(), TextAnchor::MiddleCenter);
  goal->SetWrap(false);
  goal->SetOutline(INK, 3.0f);
  // How far the tower has fallen away fills the track's foot; the goal, a gold disc, caps its head.
  Image* crumbled =
      Panel("Crumbled", &track->transform(), {0.5f, 0.0f}, {36, 0}, {0, 0}, 18.0f, CRUMBLED_RED, {0.5f, 0.0f});
  crumbled->SetRaycastTarget(false);
  track->gameObject().AddComponent<Game07CrumbleGauge>(m, crumbled->rectTransform());
  RectTransform* goalMark = Node("GoalMark", &track->transform(), {0.5f, 0.0f}, {60, 60},
                                 {0, Game07Manager::MARKER_MAP_START_OFS + Game07Manager::MARKER_MAP_MOVE_LEN});
  Image* goalDisc = Picture(goalMark, circle, GOAL_GOLD);
  if (!circle) goalDisc->SetRoundedRect(30.0f, GOAL_GOLD);
  goal->SetColor(Color::Bytes(255, 214, 80));
  for (int s = 0; s < Game07Manager::BALL_MAX; ++s) {
    const float size = s == 4 ? 64.0f : 46.0f;
    RectTransform* mk = Node(("Marker" + std::to_string(s)).c_str(), &track->transform(), {0.5f, 0.0f}, {size, size},
                             {0, Game07Manager::MARKER_MAP_START_OFS});
    Image* img = Picture(mk, circle, Color(0.3f, 0.3f, 0.3f, 1.0f));
    if (!circle) img->SetRoundedRect(size * 0.5f, Color(0.3f, 0.3f, 0.3f, 1.0f));
    m->_rtMarkers[s] = mk;
    m->_imageMarkers[s] = img;
  }

  // The player's place, top right.
  RectTransform* rank = Node(GAME07_PLACE_ICON, g, {1.0f, 1.0f}, {210, 210}, {-140, -150});
  m->_imagePlayerRank = Picture(rank, nullptr);
  for (int r = 0; r < Game07Manager::BALL_MAX; ++r) m->_sprPlayerRanks[r] = ui[r];
  m->_imagePlayerRank->SetSprite(m->_sprPlayerRanks[4]);

  // Jump-experience popup and the tutorial line.
  RectTransform* popup = Node("JumpExp", g, {0.5f, 0.5f}, {480, 140}, {0, 470});
  m->_imageJumpExp = Picture(popup, nullptr);
  for (int k = 0; k < 5; ++k) m->_sprJumpExps[k] = ui[5 + k];
  RectTransform* tuto = Node("TutoText", g, {0.5f, 0.5f}, {1000, 120}, {0, -560});
  m->_textTuto = Label("Text", &tuto->transform(), "", 66.0f, Color::White(), TextAnchor::MiddleCenter);
  m->_textTuto->SetWrap(false);
  m->_textTuto->SetOutline(INK, 4.0f);
  // The key or button for the line, just under it (clear of the ball above), when the keys or a
  // pad were used last: a key cap, its white face over a darker edge.
  RectTransform* cap = Node("DeviceHint", &tuto->transform(), {0.5f, 0.5f}, {200, 92}, {0, -112});
  for (const auto& [name, color, dy] :
       {std::tuple("Edge", Color(INK.r, INK.g, INK.b, 0.6f), -7.0f), std::tuple("Face", Color::White(), 0.0f)}) {
    Image* part = Panel(name, &cap->transform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, 26.0f, color);
    part->SetRaycastTarget(false);
    part->rectTransform()->Stretch();
    part->rectTransform()->SetAnchoredPosition(Vec2(0.0f, dy));
  }
  Text* capLabel = Label("Key", &cap->transform(), "", 52.0f, INK, TextAnchor::MiddleCenter);
  capLabel->SetWrap(false);
  cap->gameObject().SetActive(false);
  canvas->gameObject().AddComponent<Game07DeviceHint>(m->_textTuto, cap, capLabel);

  // Countdown overlay.
  RectTransform* start = CreateUiObject(GAME07_START_LAYER, root);
  start->Stretch();
  m->_gobjStartLayer = &start->gameObject();
  RectTransform* count = Node("Count", &start->transform(), {0.5f, 0.5f}, {600, 400}, {0, 180});
  Text* countdown = Label("Text", &count->transform(), "3", 300.0f, Color::White(), TextAnchor::MiddleCenter);
  countdown->SetWrap(false);
  countdown->SetOutline(INK, 8.0f);
  countdown->gameObject().AddComponent<Game07CountdownLabel>(m, countdown);
  return withTitle ? ui.back() : nullptr;
}

}  // namespace

void BuildGame07(const Game07Options& options) {
  BuildScope scope;
  if (options.silentAudio && !Audio::backend()) Audio::Start(CreateSilentAudioBackend());
  if (options.screenAssets) InstallModelTemplateBuilder();
  RenderSettings::SetAmbient(Color(0.60f, 0.64f, 0.74f), Color(0.46f, 0.43f, 0.42f));
  RenderSettings::SetRimStrength(0.35f);

  // The scene's controller object, first of the scene: its ticks come before the others', so a
  // race it starts sets up in the same frame. It loads the common scene (the event system, the
  // transition, the layers, the sound and vibration services) when it is not there yet; without
  // the title a headless race gets those services bare.
  GameObject* sceneObj = GameObject::Create("Game07Scene");
  auto* scene = sceneObj->AddComponent<Game07Scene>();
  scene->_raceOnly = !options.controller;
  scene->_skinModelsFromAssets = options.screenAssets;
  if (!options.controller && !CommonSceneGroup::CommonScene::IsExist()) BuildBareCommonServices();

  GameObject* camObj = GameObject::Create(GAME07_CAMERA);
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetFieldOfView(CAMERA_FOV);
  cam->SetClipPlanes(0.3f, 600.0f);
  camObj->AddComponent<AudioListener>();  // the race is heard from where it is seen
  cam->SetBackgroundColor(RACE_SKY_BOTTOM);

  GameObject* sun = GameObject::Create("Game07Sun");
  sun->AddComponent<Light>()->SetIntensity(0.85f);
  sun->AddComponent<Game07SunFollow>(cam);

  // The manager's object is the tower's frame; its templates and HUD references are wired
  // before it is created, as a scene file would have them.
  GameObject* managerObj = GameObject::Create(GAME07_MANAGER);
  auto* m = managerObj->AddComponent<Game07Manager>();
  m->_prfbBall = BallTemplate();
  m->_prfbItemScratch =
      ItemTemplate<Game07StageItemScratch>("ItemScratch", catalogue::ITEM_SCRATCH_MODEL, options.screenAssets);
  m->_prfbItemCoin = ItemTemplate<Game07StageItemCoin>("ItemCoin", catalogue::ITEM_COIN_MODEL, options.screenAssets);
  m->_prfbItemJump = ItemTemplate<Game07StageItemJump>("ItemJump", catalogue::ITEM_JUMP_MODEL, options.screenAssets);
  m->_camera = cam;

  BuildBackdrop(m, cam);
  for (int k = 0; k < 2; ++k) {
    GameObject* ps = GameObject::Create("ClearTowerPtcl" + std::to_string(k), &managerObj->transform());
    ps->transform().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // +z up: sparks rise from the top
    m->_psClearTowers[k] = ps->AddComponent<ParticleSystem>(TowerTopSettings());
  }

  const SpritePtr sideFrame = BuildHud(m, options.screenAssets, options.controller);
  if (options.controller) {
    scene->_manager = m;
    scene->_cameraGame = cam;
    // The title and the layers over it, on a canvas of their own that the common scene's UI
    // camera draws (under the race's HUD, which is all hidden while the title shows).
    Canvas* menu = CreateCanvas(GAME07_MENU_CANVAS, 10);
    BuildGame07SkinLayer(scene, &menu->transform(), options.screenAssets);
    BuildGame07Title(scene, &menu->transform(), options.screenAssets, sideFrame);
    BuildGame07DebugButtons(scene, &scene->_gobjTitleLayer->transform());
    BuildGame07CounterLayers(scene, &menu->transform(), options.screenAssets);
    BuildGame07ResultEfctLayer(m, scene, &menu->transform(), options.screenAssets);
    // The skin collection's own count-up (the page-0 advert's coins), to the same coin counter.
    scene->_resultEfctMng =
        BuildGame07ResultEfct(&menu->transform(), GAME07_SKIN_RESULT_EFCT_LAYER, options.screenAssets);
    scene->_resultEfctMng->_rtResultEfctTgts = m->_resultEfctMng->_rtResultEfctTgts;
    BuildGame07OptionLayer(scene, &menu->transform(), options.screenAssets);
    BuildGame07QuitDlgLayer(scene, &menu->transform(), options.screenAssets);
    BuildGame07NewGetSkinLayer(scene, &menu->transform(), options.screenAssets);
    Canvas* result = BuildGame07ResultLayers(m, scene, options.screenAssets);
    scene->SetUiCameraCanvases({menu, result});
  }
  if (options.screenAssets) Assets::UnloadUnused();  // the sheets the pictures were copied from
}

}  // namespace scenes
