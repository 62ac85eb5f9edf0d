#include "tools/MakeModelIconTexScene.h"

#include <algorithm>
#include <map>

#include "content/AssetCatalogue.h"
#include "platform/assets/Assets.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

namespace MakeModelIconTexSceneGroup {
namespace {

using namespace platform;

// The template of one model, built here rather than through the loader's template builder (the
// game installs its own): a root that the layout poses, holding the model centred on it, so a
// turn or a scale keeps it in the middle of its cell; one mesh renderer per part.
std::shared_ptr<const Prefab> ModelTemplate(const std::shared_ptr<const ModelData>& model) {
  struct Part {
    MeshPtr mesh;
    MaterialPtr material;
  };
  auto parts = std::make_shared<std::vector<Part>>();
  Vec3 lo(1e30f), hi(-1e30f);
  for (const ModelPart& p : model->parts) {
    MeshData data = p.mesh;
    // The model loader measures v down from the picture's top row; textures sample from the bottom.
    for (Vec2& uv : data.uvs) uv.y = 1.0f - uv.y;
    for (const Vec3& v : data.positions) lo = glm::min(lo, v), hi = glm::max(hi, v);
    auto material = std::make_shared<Material>(p.material);
    if (!p.material.texturePath.empty()) {
      if (auto tex = Assets::LoadTexture(p.material.texturePath, TextureFilter::Trilinear, TextureWrap::Repeat))
        material->SetMainTexture(std::move(tex));
    }
    parts->push_back({Mesh::Create(std::move(data)), std::move(material)});
  }
  const Vec3 centre = lo.x <= hi.x ? (lo + hi) * 0.5f : Vec3(0.0f);
  const std::string name = model->name;
  return std::make_shared<Prefab>(name, [name, parts, centre](Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    GameObject* pivot = GameObject::Create("Model", &root->transform());
    pivot->transform().SetLocalPosition(-centre);
    for (const Part& p : *parts)
      GameObject::Create("Part", &pivot->transform())->AddComponent<MeshRenderer>(p.mesh, p.material);
    return root;
  });
}

}  // namespace

int MakeModelIconTexScene::ExpResize(int prm) {
  if (prm < 1) return 1;
  const int v = std::min(prm, 4096);
  for (int bit = 12; bit >= 0; --bit)
    if (v & (1 << bit)) return 1 << bit;
  return 1;
}

void MakeModelIconTexScene::SetSceneData(Camera* camera, RawImage* rawImage, std::vector<ModelGroup> modelGroups) {
  _camera = camera;
  _rawImage = rawImage;
  _modelGroups = std::move(modelGroups);
}

Vec2 MakeModelIconTexScene::CellCenter(int i) const {
  // The layout's walk, cell by cell: a row ends where the next cell would cross the right edge.
  float x = -_renderTexW / 2.0f, y = -_renderTexH / 2.0f;
  for (int k = 0; k < i; ++k) {
    x += static_cast<float>(_iconSizeX);
    if (x > _renderTexW / 2.0f - static_cast<float>(_iconSizeX))
      x = -_renderTexW / 2.0f, y += static_cast<float>(_iconSizeY);
  }
  return {x + _iconSizeX / 2.0f, y + _iconSizeY / 2.0f};
}

const MakeModelIconTexScene::ModelGroup* MakeModelIconTexScene::GroupOf(int i) const {
  for (const ModelGroup& g : _modelGroups)
    if (g._indexMin <= i && i <= g._indexMax) return &g;
  return nullptr;
}

void MakeModelIconTexScene::OnCreate() {
  _renderTexW = ExpResize(_renderTexW);
  _renderTexH = ExpResize(_renderTexH);
  if (_iconSizeX < 1 || _iconSizeY < 1) {
    Log::Warning("MakeModelIconTex: icon size must be at least 1 x 1; using 64 x 64");
    _iconSizeX = _iconSizeY = 64;
  }
  // Colour and a 24-bit depth buffer, sampled bilinearly.
  _renderTex = Texture::CreateRenderTarget(_renderTexW, _renderTexH);
  if (Camera* cam = _camera.get()) {
    cam->SetTargetTexture(_renderTex);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(_renderTexH / 2.0f);  // one world unit per texel
    cam->SetRect({0, 0, 1, 1});
  } else {
    Log::Warning("MakeModelIconTex: no camera in the scene data; nothing is rendered");
  }
  namespace cat = catalogue;
  _prfbModels.clear();
  for (int i = 0; i < cat::SKIN_MAX; ++i) {
    const std::string path = std::string(cat::SKIN_MODEL_CMN_PATH) + cat::SKIN_MODEL_NAMES[i];
    std::shared_ptr<const ModelData> model = Assets::LoadModel(path);
    if (!model) Log::Warning("MakeModelIconTex: skin model " + path + " is missing; its cell stays empty");
    _prfbModels.push_back(model ? ModelTemplate(model) : nullptr);
  }
}

void MakeModelIconTexScene::OnStart() {
  _models.clear();
  for (int i = 0; i < static_cast<int>(_prfbModels.size()); ++i) {
    GameObject* obj = _prfbModels[size_t(i)] ? _prfbModels[size_t(i)]->Instantiate() : nullptr;
    _models.emplace_back(obj);
    if (!obj) continue;
    Vec2 c = CellCenter(i);
    obj->transform().SetPosition({c.x, c.y, 0.0f});
    obj->transform().SetRotation(Quat(1, 0, 0, 0));
    if (const ModelGroup* g = GroupOf(i)) {
      obj->transform().SetEulerAngles(g->_angles);
      obj->transform().SetLocalScale(Vec3(g->_scale));
    }
  }
  if (RawImage* raw = _rawImage.get()) {
    raw->SetTexture(_renderTex);
    if (auto* rt = raw->gameObject().GetComponent<RectTransform>())
      rt->SetSizeDelta({static_cast<float>(_renderTexW), static_cast<float>(_renderTexH)});
  }
}

}  // namespace MakeModelIconTexSceneGroup
