/*
 * Holds an object's placement relative to its parent and its links in the tree of transforms. Only
 * local values are stored: the world getters derive theirs through the ancestors, and the world
 * setters convert back to local ones. SetParent keeps both sides of a link in step, the child's
 * _parent and the parent's _children.
 */
#pragma once
// Placement of an object: local position, rotation and scale under an optional parent.
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class GameObject;

class Transform {
 public:
  // Starts as a root. The owner must not be null, since gameObject() dereferences it.
  explicit Transform(GameObject* owner) : _owner(owner) {}
  // A copy would point at a parent that does not list it, and at children that name another
  // parent.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *_owner; }
  Transform* parent() const { return _parent; }
  // This is the live list: calling SetParent on a child while looping over it changes it
  // underneath the loop.
  const std::vector<Transform*>& children() const { return _children; }
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int i) const;
  // First direct child with that name, or nullptr.
  Transform* Find(const std::string& name) const;
  Transform* root();

  // With worldPositionStays the object keeps its world placement; otherwise its local values stay.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  Vec3 localPosition() const { return _localPosition; }
  Quat localRotation() const { return _localRotation; }
  Vec3 localScale() const { return _localScale; }
  Vec3 localEulerAngles() const { return math::EulerAngles(_localRotation); }
  void SetLocalPosition(Vec3 p) { _localPosition = p; }
  // Kept at unit length, as the rotation arithmetic expects.
  void SetLocalRotation(Quat q) { _localRotation = glm::normalize(q); }
  void SetLocalScale(Vec3 s) { _localScale = s; }
  void SetLocalEulerAngles(Vec3 e) { _localRotation = math::Euler(e); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 e) { SetRotation(math::Euler(e)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  // Turns +z toward the target point.
  void LookAt(Vec3 target, Vec3 up = Vec3(0, 1, 0));
  void Rotate(Vec3 eulerDegrees);  // in local space
  // Adds along the parent's axes; the object's own rotation and scale play no part.
  void Translate(Vec3 delta) { _localPosition += delta; }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  // Applies rotation only, so the vector keeps its length.
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

 private:
  friend class GameObject;
  friend class Engine;
  void DetachChild(Transform* child);

  GameObject* _owner;
  Transform* _parent = nullptr;
  // SetParent appends here, and GetChild and Find follow this order.
  std::vector<Transform*> _children;
  Vec3 _localPosition{0, 0, 0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1, 1, 1};
};

}  // namespace platform
