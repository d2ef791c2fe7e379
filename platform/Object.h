#pragma once
// The base of objects and components, and Ref<T>: a handle that reads as empty
// once what it names has been destroyed, so a stale handle never dangles.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace slots {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { *_alive = nullptr; }

 protected:
  Object() : _alive(std::make_shared<Object*>(this)) {}
  // From now on every Ref reads empty; the memory itself may be freed later.
  void Expire() { *_alive = nullptr; }
  bool expired() const { return *_alive == nullptr; }

 private:
  template <class>
  friend class Ref;
  std::shared_ptr<Object*> _alive;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p) {
    if (p) _alive = static_cast<const Object*>(p)->_alive;
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  T* get() const { return _alive && *_alive ? _ptr : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  std::shared_ptr<Object*> _alive;
  T* _ptr = nullptr;
};

}  // namespace slots
