/*
 * Works out world placement by walking up the parent chain on each call. Nothing is cached, so a
 * change to an ancestor shows at once, and the cost grows with depth. TransformPoint and
 * InverseTransformPoint are the recursive pair behind position and SetPosition, while SetParent
 * relinks the tree and can convert the old world placement into the new parent's space.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace platform {

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return _children[static_cast<size_t>(i)];
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* c : _children)
    if (c->gameObject().name() == name) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->_parent) t = t->_parent;
  return t;
}

void Transform::DetachChild(Transform* child) {
  _children.erase(std::remove(_children.begin(), _children.end(), child), _children.end());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  for (Transform* p = parent; p; p = p->_parent)
    if (p == this) return;  // would make a cycle
  // Read before relinking, while the chain still leads through the old parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  if (_parent) _parent->DetachChild(this);
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (worldPositionStays) {
    // _parent is already the new parent here, so both setters convert into its space.
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = parent ? parent->lossyScale() : Vec3(1);
    // World scale 2 under a parent scale of 4 gives local 0.5. A parent axis scaled to about zero
    // cannot be divided out, so the world value is kept.
    auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
  }
  // Comes last, once the links and local values are final.
  _owner->OnParentChanged();
}

Mat4 Transform::localToWorldMatrix() const {
  // Scale applies first, then rotation, then translation, matching TransformPoint.
  Mat4 m =
      glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1.0f), _localScale);
  return _parent ? _parent->localToWorldMatrix() * m : m;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }

Quat Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

// A plain product per axis, so it cannot express the skew of a rotated child under an unevenly
// scaled parent.
Vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::SetPosition(Vec3 p) { _localPosition = _parent ? _parent->InverseTransformPoint(p) : p; }

void Transform::SetRotation(Quat q) {
  q = glm::normalize(q);
  _localRotation = _parent ? glm::normalize(glm::inverse(_parent->rotation()) * q) : q;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  Vec3 local = _localRotation * (p * _localScale) + _localPosition;
  return _parent ? _parent->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  // Undoes the outermost parent first, then translation, rotation and scale, the reverse of
  // TransformPoint.
  Vec3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
  Vec3 v = glm::inverse(_localRotation) * (inParent - _localPosition);
  // A flattened axis has lost its coordinate, so it yields 0.
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? 0.0f : a / b; };
  return {safeDiv(v.x, _localScale.x), safeDiv(v.y, _localScale.y), safeDiv(v.z, _localScale.z)};
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target at the object's own position gives no direction; the rotation stays.
  if (glm::length(dir) < 1e-9f) return;
  SetRotation(math::LookRotation(dir, up));
}

void Transform::Rotate(Vec3 e) { _localRotation = glm::normalize(_localRotation * math::Euler(e)); }

}  // namespace platform
