#pragma once
// Draws a mesh with a material at its object's transform, and remembers whether any camera saw
// it in the last drawn frame (a frustum test on the CPU, so headless runs answer the same).
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshRenderer();
  MeshRenderer(MeshPtr mesh, MaterialPtr material);
  ~MeshRenderer() override;

  const MeshPtr& mesh() const { return _mesh; }
  void SetMesh(MeshPtr m) { _mesh = std::move(m); }
  const MaterialPtr& material() const { return _material; }
  void SetMaterial(MaterialPtr m) { _material = std::move(m); }

  // True when the renderer was inside some camera's view in the last frame that was drawn.
  bool isVisible() const { return _visible; }
  // The mesh's bounds in world space (an axis-aligned box around the transformed bounds).
  Bounds worldBounds() const;

  static const std::vector<MeshRenderer*>& all();

 private:
  friend struct RendererAccess;
  MeshPtr _mesh;
  MaterialPtr _material;
  bool _visible = false;
  bool _seenThisFrame = false;
};

}  // namespace platform
