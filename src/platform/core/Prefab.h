#pragma once
// An object template: a recipe that builds a fresh object (with its children and components and
// every field wired) each time it is instantiated. Scene code and the asset loader make them.
#include <functional>
#include <string>

namespace platform {

class GameObject;
class Transform;

class Prefab {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;
  Prefab() = default;
  Prefab(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

  bool valid() const { return static_cast<bool>(_build); }
  const std::string& name() const { return _name; }
  // Builds a new object as a child of parent (or at the root). OnCreate of its components runs
  // after the whole template is built. An empty template builds nothing and returns nullptr.
  GameObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::string _name;
  Builder _build;
};

}  // namespace platform
