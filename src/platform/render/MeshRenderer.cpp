/*
 * Keeps the list of live MeshRenderers, which each constructor joins and the destructor leaves,
 * and works out world bounds from the mesh and the object's transform.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace platform {
namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> r;
  return r;
}
}  // namespace

MeshRenderer::MeshRenderer() { Registry().push_back(this); }
MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material)
    : _mesh(std::move(mesh)), _material(std::move(material)) {
  Registry().push_back(this);
}
MeshRenderer::~MeshRenderer() {
  auto& r = Registry();
  // Usually the newest renderers go first (a race's blocks), so search from the back.
  auto it = std::find(r.rbegin(), r.rend(), this);
  // A reverse iterator's base() is one element further on, so next(it).base() is the forward
  // iterator to the match itself.
  if (it != r.rend()) r.erase(std::next(it).base());
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

Bounds MeshRenderer::worldBounds() const {
  // Without a mesh the box shrinks to the object's position.
  if (!_mesh) return {transform().position(), transform().position()};
  return TransformBounds(_mesh->bounds(), transform().localToWorldMatrix());
}

}  // namespace platform
