/*
 * Builds a 3D showroom in one pass: ambient light, camera and sun, then a ground slab, a turning
 * tower of blocks, four single shapes and a spark emitter, and last the UI through
 * BuildGalleryWidgets. AddMesh makes the solid objects from a few meshes and materials that are
 * created once and shared, and CheckerTexture paints the tile both tower materials use. Nothing is
 * returned, so later code has to find the objects by name. The tower's place is repeated by hand
 * in the sparks and in the widgets' texture camera.
 */
#include "scenes/Gallery.h"

#include "platform/core/Core.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/GalleryWidgets.h"
#include "tools/GallerySpin.h"

namespace scenes {
namespace {
using namespace platform;

// A two-tone checker with a soft border, the kind of tile a block skin uses.
TexturePtr CheckerTexture() {
  const int n = 64;
  ImageData img{n, n, std::vector<uint8_t>(n * n * 4)};
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Two by two tiles of 32 texels: (40, 10) gives 1 + 0 = 1, dark, and (40, 40) gives 1 + 1 =
      // 2, light.
      bool dark = ((x / 32) + (y / 32)) % 2 == 1;
      // Distance in texels to the nearest side of the tile, 0 to 15. Below 2 is the border, a
      // tenth darker: 255 becomes 229, and the dark tile's 219 becomes 197.
      int edge = std::min(std::min(x % 32, 31 - x % 32), std::min(y % 32, 31 - y % 32));
      float shade = dark ? 0.86f : 1.0f;
      if (edge < 2) shade *= 0.9f;
      uint8_t v = static_cast<uint8_t>(255 * shade);
      uint8_t* p = &img.rgba[(y * n + x) * 4];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  auto t = Texture::FromImage(img, TextureFilter::Trilinear, TextureWrap::Repeat);
  return t;
}

GameObject* AddMesh(const char* name, const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos,
                    Transform* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetLocalPosition(pos);
  o->AddComponent<MeshRenderer>(mesh, mat);
  return o;
}

}  // namespace

void BuildGallery() {
  BuildScope scope;
  RenderSettings::SetAmbient(Color(0.50f, 0.54f, 0.62f), Color(0.42f, 0.38f, 0.36f));

  GameObject* camObj = GameObject::Create("GalleryCamera");
  // The widgets take the top strip and the lower half, so the 3D things sit in the band between.
  camObj->transform().SetPosition({0, 3.0f, -10.0f});
  camObj->transform().LookAt({0, 1.6f, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetFieldOfView(52);
  cam->SetBackgroundColor(Color::Bytes(126, 200, 245));

  GameObject* sun = GameObject::Create("GallerySun");
  sun->transform().SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->SetIntensity(0.8f);

  auto cube = Mesh::Create(primitives::Cube());
  auto sphere = Mesh::Create(primitives::Sphere(0.5f, 24, 12));

  // Ground.
  auto grass = Material::Create(Color::Bytes(120, 200, 110));
  GameObject* ground = AddMesh("GalleryGround", cube, grass, {0, -0.25f, 2});
  ground->transform().SetLocalScale({14, 0.5f, 14});

  // A short tower: rings of curved blocks in two alternating materials (two instanced calls).
  auto checker = CheckerTexture();
  auto blockA = Material::Create(Color::Bytes(255, 140, 110));
  auto blockB = Material::Create(Color::Bytes(255, 230, 160));
  for (auto& m : {blockA, blockB}) {
    m->SetMainTexture(checker);
    m->SetMainTextureScale({1, 1});
  }
  // The circumference is 2 * PI * 8 / PI = 16, so each of the 16 blocks in a ring takes 22.5
  // degrees and one unit of the outer face.
  const float radius = 8.0f / PI;
  auto block = Mesh::Create(primitives::CylinderSegment(radius - 0.8f, radius, 22.5f, 1.0f, 4));
  GameObject* tower = GameObject::Create(GALLERY_TOWER);
  tower->transform().SetPosition({0, 1.5f, 5.5f});
  tower->transform().SetLocalScale(Vec3(0.48f));
  tower->AddComponent<GalleryGroup::GallerySpin>(12.0f);
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 16; ++col) {
      // Drops columns 0, 3, 6, 9, 12 and 15; 15 and 0 are neighbours, so one gap is two blocks
      // wide.
      if (row == 5 && col % 3 == 0) continue;  // a ragged top, like a tower mid-race
      // Every block is placed on the tower's axis, and the turn below brings its arc to its
      // column. The column count is even, so the colours still alternate where column 15 meets
      // column 0.
      GameObject* b =
          AddMesh("Block", block, (row + col) % 2 ? blockA : blockB, {0, row + 0.5f, 0}, &tower->transform());
      b->transform().SetLocalEulerAngles({0, col * 22.5f, 0});
    }

  // Lit cube and sphere (the sphere a little glossy), an unlit cube, a see-through ball.
  auto orange = Material::Create(Color::Bytes(255, 150, 40));
  GameObject* litCube = AddMesh(GALLERY_LIT_CUBE, cube, orange, {-1.6f, 4.6f, 0.5f});
  litCube->transform().SetEulerAngles({20, 35, 0});
  litCube->AddComponent<GalleryGroup::GallerySpin>(40.0f);

  auto pink = Material::Create(Color::Bytes(240, 80, 150));
  pink->SetGlossiness(0.6f);
  GameObject* ball = AddMesh(GALLERY_LIT_SPHERE, sphere, pink, {1.6f, 4.6f, 0.5f});
  ball->transform().SetLocalScale(Vec3(1.2f));

  auto flat = Material::Create(Color::Bytes(250, 215, 40), false);
  GameObject* unlit = AddMesh(GALLERY_UNLIT_CUBE, cube, flat, {-1.45f, 2.55f, -1.0f});
  unlit->transform().SetLocalScale(Vec3(0.8f));
  unlit->transform().SetEulerAngles({-25, 40, 0});

  auto glass = Material::Create(Color(0.25f, 0.55f, 1.0f, 0.55f));
  glass->SetTransparent(true);
  glass->SetGlossiness(0.8f);
  GameObject* glassBall = AddMesh(GALLERY_GLASS_BALL, sphere, glass, {0.95f, 2.55f, -1.0f});
  glassBall->transform().SetLocalScale(Vec3(0.9f));

  // Sparks rising from the top of the tower.
  GameObject* sparks = GameObject::Create(GALLERY_SPARKS);
  // Just over the centres of the top row, at 1.5 + 5.5 * 0.48 = 4.14. The emitter is no child of
  // the tower, so it neither turns nor scales with it.
  sparks->transform().SetPosition({0, 4.3f, 5.5f});
  sparks->transform().SetEulerAngles({-90, 0, 0});  // +z points up
  ParticleSettings ps;
  ps.rate = 40;
  ps.lifetime = 1.4f;
  ps.speed = 2.2f;
  ps.coneAngle = 30;
  ps.gravity = 1.2f;
  ps.startSize = 0.35f;
  ps.endSize = 0.05f;
  ps.emitRadius = 0.3f;
  // The second number of a key is its share of the lifetime: alpha climbs from 0 to 1 in the first
  // tenth (0.14 of 1.4), then falls to 0 at the end, so sparks don't pop in or out.
  ps.colorOverLife = Gradient({{Color(1, 0.95f, 0.4f), 0}, {Color(1, 0.45f, 0.15f), 1}}, {{0, 0}, {1, 0.1f}, {0, 1}});
  sparks->AddComponent<ParticleSystem>(ps);

  BuildGalleryWidgets();
}

}  // namespace scenes
