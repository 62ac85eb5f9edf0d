#include "scenes/Game07Layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "balls/Game07StageBall.h"
#include "balls/TouchSensor.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Audio.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Ui.h"
#include "race/Game07Manager.h"
#include "race/Game07Scene.h"
#include "race/Game07StageItemCoin.h"
#include "race/Game07StageItemJump.h"
#include "race/Game07StageItemScratch.h"
#include "scenes/Game07ModelTemplates.h"
#include "scenes/Game07RaceHarness.h"
#include "scenes/Game07TouchArea.h"

namespace scenes {
namespace {
using namespace platform;
using Game07SceneGroup::Game07Manager;
using Game07SceneGroup::Game07Scene;
using Game07SceneGroup::Game07StageBall;
using Game07SceneGroup::TouchSensor;

constexpr float CAMERA_FOV = 50.0f;
const Color SKY_TOP = Color::Bytes(92, 170, 238);
const Color SKY_BOTTOM = Color::Bytes(214, 238, 250);
const Color GROUND = Color::Bytes(128, 198, 120);
const Color TOWER_CORE = Color::Bytes(150, 138, 170);
const Color INK = Color::Bytes(40, 44, 64);

// ---------------------------------------------------------------------------------------------
// Small scene behaviours

// The sun turns with the race camera so the side of the tower in view is always the lit one.
class Game07SunFollow : public Component {
 public:
  explicit Game07SunFollow(Camera* camera) : _camera(camera) {}

 protected:
  void OnLateTick() override {
    if (Camera* c = _camera.get()) {
      const Vec3 f = c->transform().forward();
      const float yaw = std::atan2(f.x, f.z) * RAD2DEG;
      transform().SetRotation(math::Euler(48.0f, yaw + 28.0f, 0.0f));
    }
  }

 private:
  Ref<Camera> _camera;
};

// The solid core of the tower: as tall as the tower played, as wide as the block base's scale-in.
class Game07TowerCore : public Component {
 public:
  explicit Game07TowerCore(Game07Manager* manager) : _manager(manager) {}

 protected:
  void OnLateTick() override {
    Game07Manager* m = _manager.get();
    if (!m || !m->trBlockBase()) return;
    const float h = static_cast<float>(m->stageFloorMax());
    const Vec3 s = m->trBlockBase()->localScale();
    transform().SetLocalScale(Vec3(s.x, h, s.z));
    transform().SetLocalPosition(Vec3(0.0f, h * 0.5f, 0.0f));
  }

 private:
  Ref<Game07Manager> _manager;
};

// Catches the pointer over its rectangle and draws nothing (a transparent image would still
// cost a full-screen blended pass).
class Game07TouchSurface : public Graphic {
 public:
  void Populate(UiPainter&) override {}
};

// "3", "2", "1" over the countdown.
class Game07CountdownLabel : public Component {
 public:
  Game07CountdownLabel(Game07Manager* manager, Text* text) : _manager(manager), _text(text) {}

 protected:
  void OnLateTick() override {
    Game07Manager* m = _manager.get();
    Text* t = _text.get();
    if (!m || !t || m->move() != 12) return;
    const float left = std::max(m->timer(), 0.0f);
    const int n = std::clamp(static_cast<int>(std::ceil(left)), 1, 3);
    const std::string s = std::to_string(n);
    if (t->text() != s) t->SetText(s);
    // Each number fades out at the end of its second. (Not scaled: glyphs are rasterised at their
    // on-screen size, and a size per frame would fill the glyph atlas.)
    const float phase = left - static_cast<float>(n - 1);  // 1 -> 0 over each number's second
    Color c = t->color();
    c.a = std::clamp(phase * 3.0f, 0.0f, 1.0f);  // solid, then gone in the last third
    t->SetColor(c);
  }

 private:
  Ref<Game07Manager> _manager;
  Ref<Text> _text;
};

// ---------------------------------------------------------------------------------------------
// Backdrop

// The core's wall and top, one unit tall from y = -0.5: no inner wall or bottom to shade for nothing.
MeshData CoreMesh(float radius, int segments) {
  MeshData m;
  for (int i = 0; i <= segments; ++i) {
    const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 n(std::cos(a), 0.0f, std::sin(a));
    for (float y : {-0.5f, 0.5f}) {
      m.positions.push_back(Vec3(n.x * radius, y, n.z * radius));
      m.normals.push_back(n);
      m.uvs.push_back(Vec2(static_cast<float>(i) / segments, y + 0.5f));
    }
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t b = static_cast<uint32_t>(i * 2);
    // Clockwise seen from outside (left-handed: angle grows from +x toward +z).
    for (uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) m.indices.push_back(k);
  }
  const uint32_t centre = static_cast<uint32_t>(m.positions.size());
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
    for (uint32_t k : {centre, centre + 2 + i, centre + 1 + i}) m.indices.push_back(static_cast<uint32_t>(k));
  return m;
}

void AddSkyGradient(Camera* cam, std::vector<Ref<GameObject>>& out);

// The sky, the ground and the tower's core. The renderer draws opaque things in the order their
// renderers were made, and these cover most of the screen: rebuilt after each race's blocks and
// balls exist, they come last and the depth test spares most of their pixels.
class Game07Backdrop : public Component {
 public:
  Game07Backdrop(Game07Manager* manager, Camera* camera) : _manager(manager), _camera(camera) {}

 protected:
  void OnCreate() override { Rebuild(); }
  void OnTick() override {
    Game07Manager* m = _manager.get();
    const int move = m ? m->move() : 0;
    if (move == 11 && _lastMove != 11) Rebuild();
    _lastMove = move;
  }

 private:
  void Rebuild() {
    for (Ref<GameObject>& o : _objects)
      if (GameObject* g = o.get()) Destroy(g);
    _objects.clear();
    Game07Manager* m = _manager.get();
    Camera* cam = _camera.get();
    if (!m || !cam) return;
    GameObject* core = GameObject::Create("TowerCore", &m->transform());
    core->AddComponent<MeshRenderer>(_coreMesh, _coreMat);
    core->AddComponent<Game07TowerCore>(m);
    _objects.push_back(core);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetLocalPosition(Vec3(0.0f, -0.15f, 0.0f));
    ground->transform().SetLocalScale(Vec3(400.0f, 0.3f, 400.0f));
    ground->AddComponent<MeshRenderer>(_groundMesh, _groundMat);
    _objects.push_back(ground);
    AddSkyGradient(cam, _objects);
  }

  Ref<Game07Manager> _manager;
  Ref<Camera> _camera;
  int _lastMove = -1;
  std::vector<Ref<GameObject>> _objects;
  MeshPtr _coreMesh = Mesh::Create(CoreMesh(Game07Manager::TOWER_RADIUS - 0.55f, 48));
  MaterialPtr _coreMat = Material::Create(TOWER_CORE);
  MeshPtr _groundMesh = Mesh::Create(primitives::Cube());
  MaterialPtr _groundMat = Material::Create(GROUND);
};

// ---------------------------------------------------------------------------------------------
// Pictures made here

// A soft warm rim that darkens nothing in the middle: the goal orbit's screen effect.
SpritePtr VignetteSprite() {
  const int n = 64;
  ImageData img{n, n, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / 1.4142f;
      const float a = math::Clamp01((d - 0.45f) / 0.55f);
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = 255;
      p[1] = 214;
      p[2] = 90;
      p[3] = static_cast<uint8_t>(a * a * 200.0f);
    }
  return Sprite::Create(Texture::FromImage(img));
}

// A quad far behind everything, filling the view with the sky's vertical gradient.
void AddSkyGradient(Camera* cam, std::vector<Ref<GameObject>>& out) {
  static const MeshPtr quad = [] {
    MeshData q = primitives::Quad();
    q.colors.resize(q.positions.size());
    for (size_t i = 0; i < q.positions.size(); ++i) q.colors[i] = q.positions[i].y > 0.0f ? SKY_TOP : SKY_BOTTOM;
    return Mesh::Create(std::move(q));
  }();
  static const MaterialPtr mat = Material::Create(Color::White(), false);
  GameObject* sky = GameObject::Create("SkyGradient", &cam->transform());
  const float dist = 400.0f;
  const float h = 2.0f * dist * std::tan(CAMERA_FOV * 0.5f * DEG2RAD) * 1.05f;
  sky->transform().SetLocalPosition(Vec3(0.0f, 0.0f, dist));
  sky->transform().SetLocalScale(Vec3(h * 2.5f, h, 1.0f));  // wide enough for any window shape
  sky->AddComponent<MeshRenderer>(quad, mat);
  out.push_back(sky);
}

// Half the width and height, each pixel the mean of four (alpha-weighted colour, so the clear
// surroundings of a picture do not darken its edge).
ImageData HalveImage(const ImageData& src) {
  const int w = std::max(src.width / 2, 1), h = std::max(src.height / 2, 1);
  ImageData out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float c[3] = {0, 0, 0}, a = 0;
      for (int k = 0; k < 4; ++k) {
        const int sx = std::min(x * 2 + (k & 1), src.width - 1), sy = std::min(y * 2 + (k >> 1), src.height - 1);
        const uint8_t* p = &src.rgba[(static_cast<size_t>(sy) * src.width + sx) * 4];
        const float pa = p[3] / 255.0f;
        for (int i = 0; i < 3; ++i) c[i] += p[i] * pa;
        a += pa;
      }
      uint8_t* q = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
      for (int i = 0; i < 3; ++i) q[i] = a > 0 ? static_cast<uint8_t>(std::lround(c[i] / a)) : 0;
      q[3] = static_cast<uint8_t>(std::lround(a / 4.0f * 255.0f));
    }
  return out;
}

// The named sprites of a sheet copied into one small texture of their own: the HUD uses a few
// pictures of big sheets, and every texture lives on the CPU and again in the GL driver.
std::vector<SpritePtr> LoadSprites(const char* path, const std::vector<std::string>& names) {
  std::vector<SpritePtr> out(names.size());
  auto sheet = Assets::LoadAllSprites(path);
  if (!sheet) {
    Log::Warning(std::string("Game07: sprite sheet ") + path + " is missing; the HUD draws plain shapes");
    return out;
  }
  // Shelf packing in the order given, 2 px apart, at most 1024 wide.
  constexpr int WIDTH = 1024, GAP = 2;
  std::vector<SpriteRect> rects;
  std::vector<const SpriteRect*> src;
  int x = 0, y = 0, shelf = 0;
  for (const std::string& n : names) {
    const SpriteRect* r = sheet->Find(n);
    src.push_back(r);
    SpriteRect d;
    if (r && r->width <= WIDTH) {
      if (x + r->width > WIDTH) {
        x = 0;
        y += shelf + GAP;
        shelf = 0;
      }
      d = *r;
      d.x = x;
      d.y = y;
      x += r->width + GAP;
      shelf = std::max(shelf, r->height);
    } else {
      Log::Warning(std::string("Game07: sprite ") + n + " is not in " + path);
    }
    rects.push_back(d);
  }
  const int height = std::max(y + shelf, 1);
  ImageData img{WIDTH, height, std::vector<uint8_t>(static_cast<size_t>(WIDTH) * height * 4, 0)};
  const ImageData& from = sheet->image;
  for (size_t i = 0; i < names.size(); ++i) {
    const SpriteRect* r = src[i];
    if (!r || rects[i].width == 0) continue;
    for (int row = 0; row < r->height; ++row) {
      const int sy = r->y + row;
      if (sy < 0 || sy >= from.height || r->x < 0 || r->x + r->width > from.width) break;
      std::memcpy(&img.rgba[(static_cast<size_t>(rects[i].y + row) * WIDTH + rects[i].x) * 4],
                  &from.rgba[(static_cast<size_t>(sy) * from.width + r->x) * 4], static_cast<size_t>(r->width) * 4);
    }
  }
  // On screens that show the reference layout at half size or less (a 540 x 960 window), half
  // the pixels are all the screen can show: keep a half-size copy, at the same size on the canvas.
  float ppu = 1.0f;
  const float fit = Canvas::ScaleFactorFor(Input::screenWidth(), Input::screenHeight());
  if (fit > 0.0f && fit <= 0.55f) {
    img = HalveImage(img);
    for (SpriteRect& r : rects) {
      r.x /= 2;
      r.y /= 2;
      r.width /= 2;
      r.height /= 2;
      r.borderLeft /= 2;
      r.borderBottom /= 2;
      r.borderRight /= 2;
      r.borderTop /= 2;
    }
    ppu = 0.5f;
  }
  TexturePtr tex = Texture::FromImage(std::move(img));
  for (size_t i = 0; i < names.size(); ++i)
    if (rects[i].width > 0) out[i] = Sprite::Create(tex, rects[i], ppu);
  return out;
}

RectTransform* Node(const char* name, Transform* parent, Vec2 anchor, Vec2 size, Vec2 pos, Vec2 pivot = {0.5f, 0.5f}) {
  RectTransform* rt = CreateUiObject(name, parent);
  rt->Place(anchor, size, pos, pivot);
  return rt;
}

Text* Label(const char* name, Transform* parent, float size, Color color, TextAnchor align) {
  RectTransform* rt = CreateUiObject(name, parent);
  rt->Stretch();
  Text* t = rt->gameObject().AddComponent<Text>();
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetWrap(false);
  t->SetRaycastTarget(false);
  return t;
}

Image* Picture(RectTransform* rt, SpritePtr sprite, Color color = Color::White()) {
  Image* img = rt->gameObject().AddComponent<Image>();
  if (sprite) img->SetSprite(std::move(sprite));
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

// ---------------------------------------------------------------------------------------------
// Templates

template <class Item>
Prefab ItemTemplate(const char* name, const char* modelPath) {
  std::shared_ptr<const Prefab> model = Assets::LoadObjectTemplate(modelPath);
  if (!model) Log::Warning(std::string("Game07: item model ") + modelPath + " is missing; the item is invisible");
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

struct Hud {
  GameObject* touchArea = nullptr;
  GameObject* gameLayer = nullptr;
  GameObject* startLayer = nullptr;
  GameObject* screenEfct = nullptr;
  Text* countdown = nullptr;
};

Hud BuildHud(Game07Manager* m) {
  Hud hud;
  const std::vector<SpritePtr> ui =
      LoadSprites(catalogue::GAME_UI_SHEET, {"place_1", "place_2", "place_3", "place_4", "place_5", "jump_exp_0",
                                             "jump_exp_1", "jump_exp_2", "jump_exp_3", "jump_exp_4"});
  const SpritePtr circle = LoadSprites(catalogue::UI_COMMON_SHEET, {"circle"})[0];

  Canvas* canvas = CreateCanvas("Game07Canvas", 0);
  Transform* root = &canvas->transform();

  // The touch area first, so every HUD element is drawn over it (none of them catches the pointer).
  RectTransform* touch = CreateUiObject(GAME07_TOUCH_AREA, root);
  touch->Stretch();
  touch->gameObject().AddComponent<Game07TouchSurface>();
  touch->gameObject().AddComponent<TouchSensor>();
  touch->gameObject().AddComponent<Game07TouchArea>();
  hud.touchArea = &touch->gameObject();

  // Camera screen effect of the goal orbit, under the labels.
  RectTransform* efct = CreateUiObject("CameraScreenEfct", root);
  efct->Stretch();
  efct->SetSizeDelta(Vec2(600.0f, 800.0f));  // past the reference area, for wide and tall windows
  Picture(efct, VignetteSprite());
  hud.screenEfct = &efct->gameObject();

  RectTransform* game = CreateUiObject(GAME07_GAME_LAYER, root);
  game->Stretch();
  hud.gameLayer = &game->gameObject();

  // Name labels: pivot at the bottom so the label sits just above the ball.
  for (int s = 0; s < Game07Manager::BALL_MAX; ++s) {
    RectTransform* frame = Node(("BallName" + std::to_string(s)).c_str(), &game->transform(), {0.5f, 0.5f}, {200, 66},
                                {0, 0}, {0.5f, 0.0f});
    Image* img = frame->gameObject().AddComponent<Image>();
    img->SetRoundedRect(30.0f, Color(0.3f, 0.3f, 0.3f, 0.7f));
    img->SetRaycastTarget(false);
    Text* t = Label("Name", &frame->transform(), 42.0f, Color::White(), TextAnchor::MiddleCenter);
    t->SetShadow(Color(0, 0, 0, 0.35f), Vec2(0, -3));
    m->_imageBallNameFrames[s] = img;
    m->_textBallNameLabels[s] = t;
  }

  // Height track on the left: floor 0 at its foot, the top at its head; the player's marker last (on top).
  RectTransform* track = Node("HeightTrack", &game->transform(), {0.0f, 0.5f}, {36, 1050}, {64, -40});
  Image* trackImg = track->gameObject().AddComponent<Image>();
  trackImg->SetRoundedRect(18.0f, Color(0.1f, 0.12f, 0.22f, 0.35f));
  trackImg->SetRaycastTarget(false);
  RectTransform* flag = Node("GoalFlag", &track->transform(), {0.5f, 1.0f}, {120, 60}, {14, 40});
  Label("Goal", &flag->transform(), 40.0f, Color::White(), TextAnchor::MiddleCenter)->SetOutline(INK, 3.0f);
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
  RectTransform* rank = Node(GAME07_PLACE_ICON, &game->transform(), {1.0f, 1.0f}, {210, 210}, {-140, -150});
  m->_imagePlayerRank = Picture(rank, nullptr);
  for (int r = 0; r < Game07Manager::BALL_MAX; ++r) m->_sprPlayerRanks[r] = ui[r];
  m->_imagePlayerRank->SetSprite(m->_sprPlayerRanks[4]);

  // Jump-experience popup and the tutorial line.
  RectTransform* popup = Node("JumpExp", &game->transform(), {0.5f, 0.5f}, {480, 140}, {0, 470});
  m->_imageJumpExp = Picture(popup, nullptr);
  for (int k = 0; k < 5; ++k) m->_sprJumpExps[k] = ui[5 + k];
  RectTransform* tuto = Node("TutoText", &game->transform(), {0.5f, 0.5f}, {1000, 120}, {0, -560});
  m->_textTuto = Label("Text", &tuto->transform(), 66.0f, Color::White(), TextAnchor::MiddleCenter);
  m->_textTuto->SetOutline(INK, 4.0f);

  // Countdown overlay.
  RectTransform* start = CreateUiObject(GAME07_START_LAYER, root);
  start->Stretch();
  hud.startLayer = &start->gameObject();
  RectTransform* count = Node("Count", &start->transform(), {0.5f, 0.5f}, {600, 400}, {0, 180});
  hud.countdown = Label("Text", &count->transform(), 300.0f, Color::White(), TextAnchor::MiddleCenter);
  hud.countdown->SetOutline(INK, 8.0f);
  hud.countdown->SetText("3");
  return hud;
}

}  // namespace

void BuildGame07() {
  BuildScope scope;
  InstallModelTemplateBuilder();
  RenderSettings::SetAmbient(Color(0.60f, 0.64f, 0.74f), Color(0.46f, 0.43f, 0.42f));
  RenderSettings::SetRimStrength(0.35f);

  // The common scene brings the event system and the sound and vibration services; the
  // controller loads it when it is not there yet.
  GameObject* sceneObj = GameObject::Create("Game07Scene");
  sceneObj->AddComponent<Game07Scene>();
  Game07Scene::_skinModelLoader = [](int idx) {
    if (idx < 0 || idx >= catalogue::SKIN_MAX) return Prefab();
    auto t = Assets::LoadObjectTemplate(std::string(catalogue::SKIN_MODEL_CMN_PATH) + catalogue::SKIN_MODEL_NAMES[idx]);
    return t ? *t : Prefab();
  };

  GameObject* camObj = GameObject::Create(GAME07_CAMERA);
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetFieldOfView(CAMERA_FOV);
  cam->SetClipPlanes(0.3f, 600.0f);
  camObj->AddComponent<AudioListener>();  // the race is heard from where it is seen
  cam->SetBackgroundColor(SKY_BOTTOM);

  GameObject* sun = GameObject::Create("Game07Sun");
  sun->AddComponent<Light>()->SetIntensity(0.85f);
  sun->AddComponent<Game07SunFollow>(cam);

  // The manager's object is the tower's frame; its templates and HUD references are wired
  // before it is created, as a scene file would have them.
  GameObject* managerObj = GameObject::Create(GAME07_MANAGER);
  auto* m = managerObj->AddComponent<Game07Manager>();
  m->_prfbBall = BallTemplate();
  m->_prfbItemScratch =
      ItemTemplate<Game07SceneGroup::Game07StageItemScratch>("ItemScratch", catalogue::ITEM_SCRATCH_MODEL);
  m->_prfbItemCoin = ItemTemplate<Game07SceneGroup::Game07StageItemCoin>("ItemCoin", catalogue::ITEM_COIN_MODEL);
  m->_prfbItemJump = ItemTemplate<Game07SceneGroup::Game07StageItemJump>("ItemJump", catalogue::ITEM_JUMP_MODEL);
  m->_camera = cam;

  GameObject::Create("Backdrop")->AddComponent<Game07Backdrop>(m, cam);
  for (int k = 0; k < 2; ++k) {
    GameObject* ps = GameObject::Create("ClearTowerPtcl" + std::to_string(k), &managerObj->transform());
    ps->transform().SetLocalEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));  // +z up: sparks rise from the top
    m->_psClearTowers[k] = ps->AddComponent<ParticleSystem>(TowerTopSettings());
  }

  Hud hud = BuildHud(m);
  m->_touchSensor = hud.touchArea->GetComponent<TouchSensor>();
  m->_gobjGameLayer = hud.gameLayer;
  m->_gobjStartLayer = hud.startLayer;
  m->_gobjCameraScreenEfct = hud.screenEfct;
  hud.countdown->gameObject().AddComponent<Game07CountdownLabel>(m, hud.countdown);

  Assets::UnloadUnused();  // the sheets the HUD took its pictures from
  sceneObj->AddComponent<Game07RaceHarness>(m, m->_touchSensor);
}

}  // namespace scenes
