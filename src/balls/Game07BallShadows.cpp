/*
 * Keeps one flat blob quad per ball slot and lays it on the terrain straight below that ball.
 * OnCreate builds one mesh and one round texture that the slots share, plus a separate material
 * per slot because opacity differs from ball to ball. OnLateTick then hides or places the quads,
 * taking the height from SurfaceBelow and turning grid x into an angle round the tower.
 */
#include "balls/Game07BallShadows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "balls/Game07StageBall.h"
#include "platform/render/ImageData.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "race/Game07Manager.h"

namespace Game07SceneGroup {

using platform::Vec3;

// OnLateTick uses the shadow's index as the ball's index, so the two limits must agree.
static_assert(Game07BallShadows::SHADOW_MAX == Game07Manager::BALL_MAX);

namespace {

// A unit square lying flat, facing up.
platform::MeshPtr FlatQuad() {
  platform::MeshData m;
  m.positions = {Vec3(-0.5f, 0, -0.5f), Vec3(-0.5f, 0, 0.5f), Vec3(0.5f, 0, 0.5f), Vec3(0.5f, 0, -0.5f)};
  m.normals.assign(4, Vec3(0, 1, 0));
  m.uvs = {platform::Vec2(0, 0), platform::Vec2(0, 1), platform::Vec2(1, 1), platform::Vec2(1, 0)};
  m.indices = {0, 1, 2, 0, 2, 3};
  return platform::Mesh::Create(std::move(m));
}

// White, its alpha a soft round blob that fades to nothing at the edge.
platform::TexturePtr BlobTexture() {
  const int n = 32;
  platform::ImageData img{n, n, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
      const float a = platform::math::Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // The square root keeps the middle of the blob dense: halfway out a is 0.5, but the stored
      // alpha is 0.707 * 255, or 180. The corners lie beyond radius 1 and were clamped to 0.
      p[3] = static_cast<uint8_t>(std::sqrt(a) * 255.0f + 0.5f);
    }
  return platform::Texture::FromImage(std::move(img));
}

}  // namespace

Game07BallShadows::Game07BallShadows(Game07Manager* manager) : _manager(manager) {}

// Scans down from the foot: at posY 5.0 the search starts in row 4, and a filled cell there gives
// 5. A start below row 0 skips the loop and yields the ground.
float Game07BallShadows::SurfaceBelow(const Game07Terrain& terrain, float posX, float posY) {
  const int ix = static_cast<int>(std::floor(posX));
  // A ball resting on a block stands exactly on its top: look from just under its foot.
  for (int iy = static_cast<int>(std::floor(posY - 0.01f)); iy >= 0; --iy)
    if (!terrain.IsCellEmpty(ix, iy)) return static_cast<float>(iy + 1);
  return 0.0f;
}

void Game07BallShadows::OnCreate() {
  Game07Manager* m = _manager.get();
  if (!m) return;
  const platform::MeshPtr quad = FlatQuad();
  const platform::TexturePtr blob = BlobTexture();
  for (size_t i = 0; i < _shadows.size(); ++i) {
    platform::GameObject* obj = platform::GameObject::Create("BallShadow" + std::to_string(i), &m->transform());
    auto mat = platform::Material::Create(platform::Color(0.05f, 0.04f, 0.12f, SHADOW_ALPHA), false);
    mat->SetMainTexture(blob);
    mat->SetTransparent(true);
    obj->AddComponent<platform::MeshRenderer>(quad, mat);
    obj->SetActive(false);
    _shadows[i] = obj;
    _materials[i] = mat;
  }
}

void Game07BallShadows::OnLateTick() {
  Game07Manager* m = _manager.get();
  const bool race = m && (m->IsMoveGame() || m->IsResult()) && m->terrain().isInit();
  for (int i = 0; i < static_cast<int>(_shadows.size()); ++i) {
    platform::GameObject* obj = _shadows[i].get();
    if (!obj) continue;
    // Outside a race b stays null, which sends the quad through the hiding branch below.
    const Game07StageBall* b = race ? m->ball(i) : nullptr;
    const platform::GameObject* model = b ? b->gobjModel() : nullptr;
    // A ball rolling to its place on the top has left the grid; one that fell is flattened on the ground.
    const bool shown = model && model->activeInHierarchy() && !b->IsGoal();
    if (obj->activeSelf() != shown) obj->SetActive(shown);
    if (!shown) continue;
    const float surface = SurfaceBelow(m->terrain(), b->posX(), b->posY());
    // t runs from 0 on the surface to 1 at the fade height. Two units up it is 0.5, giving a size
    // of 0.62 * 0.775 = 0.48 and an alpha of 0.42 * 0.65 = 0.27.
    const float t = platform::math::Clamp01((b->posY() - surface) / SHADOW_FADE_HEIGHT);
    const float size = SHADOW_SIZE * (1.0f - (1.0f - SHADOW_MIN_SCALE) * t);
    const float thDeg = Game07Manager::CalcVrtlPosX2TowerAng(b->posX());
    const float th = thDeg * platform::DEG2RAD;
    const float r = b->vtrl2PosRds();
    platform::Transform& tr = obj->transform();
    tr.SetLocalPosition(Vec3(r * std::cos(th), surface + SHADOW_LIFT, r * std::sin(th)));
    tr.SetLocalRotation(platform::math::Euler(0.0f, -thDeg, 0.0f));
    tr.SetLocalScale(Vec3(size, 1.0f, size));
    platform::Color c = _materials[i]->color();
    c.a = SHADOW_ALPHA * (1.0f - 0.7f * t);
    _materials[i]->SetColor(c);
  }
}

}  // namespace Game07SceneGroup
