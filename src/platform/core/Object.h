#pragma once
// Base of everything that lives in a scene (objects and components), and Ref<T>, a reference that
// reads as empty once its target has been destroyed, so a holder can always test it safely.
#include <memory>

namespace platform {

struct Liveness {
  bool alive = true;
};

class Object {
 public:
  Object() : _life(std::make_shared<Liveness>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { _life->alive = false; }

  // False from the moment Destroy() is asked for; the memory goes at the end of the frame.
  bool IsAlive() const { return _life->alive; }
  const std::shared_ptr<Liveness>& life() const { return _life; }

 protected:
  void MarkDead() { _life->alive = false; }

 private:
  std::shared_ptr<Liveness> _life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p), _life(p ? p->life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return (_ptr && _life->alive) ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    _ptr = nullptr;
    _life.reset();
  }

 private:
  T* _ptr = nullptr;
  std::shared_ptr<const Liveness> _life;
};

}  // namespace platform
