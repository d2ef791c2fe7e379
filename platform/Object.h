#pragma once
// The base of objects and components, and Ref<T>: a handle that reads as empty
// once what it names has been destroyed, so a stale handle never dangles.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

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

namespace detail {
// Out of the lambda below so that each branch depends on the arguments and only
// the one taken is compiled.
template <class T, class F, class... A>
void CallOn(T& t, const F& call, A&&... args) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    if constexpr (std::is_invocable_v<F, T*, A...>)
      (t.*call)(std::forward<A>(args)...);
    else
      (t.*call)();  // a handler that ignores the event's arguments
  } else {
    if constexpr (std::is_invocable_v<F, T&, A...>)
      call(t, std::forward<A>(args)...);
    else
      call(t);
  }
}
}  // namespace detail

// A call on `target` that does nothing once the target has been destroyed: for
// buttons wired by scene builders and for completions that outlive a component.
// `call` is a member function, or anything callable with a `T&` first.
template <class T, class F>
auto Guarded(T* target, F call) {
  return [ref = Ref<T>(target), call](auto&&... args) {
    if (T* t = ref.get()) detail::CallOn(*t, call, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace slots
