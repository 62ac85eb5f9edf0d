/*
 * Converts a model's parts once into meshes and materials, then returns a Prefab whose callback
 * builds objects from them on each call. The callback captures the name and the shared part list,
 * not the model.
 */
#include "platform/assets/ModelTemplateBuilder.h"

#include <memory>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/Core.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

namespace platform {
namespace {

struct PartGpu {
  MeshPtr mesh;
  MaterialPtr material;
};

Prefab BuildTemplate(const std::string& path, std::shared_ptr<const ModelData> model) {
  auto parts = std::make_shared<std::vector<PartGpu>>();
  const std::string name = model ? model->name : path;
  if (model) {
    for (const ModelPart& p : model->parts) {
      // The model is const and shared, so the flip is done on a copy: a v of 0.25 becomes 0.75.
      MeshData mesh = p.mesh;
      // The loader measures v down from the picture's top row; textures here have v = 1 at the top.
      for (Vec2& uv : mesh.uvs) uv.y = 1.0f - uv.y;
      PartGpu g{Mesh::Create(std::move(mesh)), std::make_shared<Material>(p.material)};
      if (!p.material.texturePath.empty()) {
        if (auto tex = Assets::LoadTexture(p.material.texturePath, TextureFilter::Linear, TextureWrap::Repeat))
          g.material->SetMainTexture(std::move(tex));
        else
          Log::Warning("model " + path + ": texture " + p.material.texturePath + " is missing; drawn untextured");
      }
      parts->push_back(std::move(g));
    }
  }
  // Without a model the list is empty, and the loop below leaves a bare root named after the path.
  // A single part puts its renderer on the root itself, with no child.
  return Prefab(name, [name, parts](Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    if (parts->size() == 1) {
      root->AddComponent<MeshRenderer>((*parts)[0].mesh, (*parts)[0].material);
    } else {
      for (const PartGpu& g : *parts)
        GameObject::Create("Part", &root->transform())->AddComponent<MeshRenderer>(g.mesh, g.material);
    }
    return root;
  });
}

}  // namespace

void InstallModelTemplateBuilder() { Assets::SetTemplateBuilder(BuildTemplate); }

}  // namespace platform
