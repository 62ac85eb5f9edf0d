#pragma once
// Base of every component of which one instance is live at a time. The instance is found on first
// use (the first active object of type T or derived) and cached until it is destroyed.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/core/Core.h"

namespace CommonSceneGroup {

// "CommonSceneGroup.CommonScene" for CommonSceneGroup::CommonScene.
template <class T>
std::string FullTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : typeid(T).name();
  // Built afresh rather than replaced in place: GCC 12 warns falsely (-Wrestrict) on replace().
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

template <class T>
class SingletonBehaviour : public platform::Component {
 public:
  // The cached live instance; searched for when empty. Logs "<type>is nothing" when none exists.
  static T* Instance() {
    if (T* cached = _instance.get()) return cached;
    T* found = platform::FindFirstObjectOfType<T>();
    if (!found) {
      platform::Log::Error(FullTypeName<T>() + "is nothing");
      return nullptr;
    }
    _instance = found;
    return found;
  }
  // Whether the cache holds a live instance; does not search.
  static bool IsExist() { return static_cast<bool>(_instance); }

 protected:
  // Subclasses that override OnDestroyed call this one too.
  void OnDestroyed() override {
    if (_instance.get() == static_cast<T*>(this) || !_instance) _instance.reset();
  }

  // The on-creation pattern of unique services: a duplicate removes only itself (its object
  // stays) and returns false; the instance survives scene changes and returns true.
  bool KeepUnique() {
    if (Instance() != static_cast<T*>(this)) {
      platform::Destroy(this);
      return false;
    }
    platform::DontDestroyOnLoad(&gameObject());
    return true;
  }

 private:
  static inline platform::Ref<T> _instance;
};

}  // namespace CommonSceneGroup
