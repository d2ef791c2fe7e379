#pragma once
// A list of callbacks. Handlers added while it is raised wait for the next
// raise; handlers removed while it is raised are not called.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Object.h"

namespace slots {

struct EventHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventHandle Add(Handler h) {
    auto entry = std::make_shared<Entry>(Entry{++_nextId, std::move(h), false});
    _entries.push_back(entry);
    return {entry->id};
  }

  // Bound to an object: dropped silently once `target` is destroyed.
  template <class T, class F>
  requires std::is_base_of_v<Object, T> EventHandle Add(T* target, F call) {
    return Add(Handler(Guarded(target, call)));
  }
  template <class T, class F>
  EventHandle Add(const Ref<T>& target, F call) {
    return Add(target.get(), call);
  }

  // Safe to call with an empty or already removed handle.
  void Remove(EventHandle& h) {
    if (!h) return;
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
      if ((*it)->id == h.id) {
        (*it)->removed = true;
        _entries.erase(it);
        break;
      }
    }
    h = {};
  }

  void Invoke(Args... args) const {
    if (_entries.empty()) return;
    const auto snapshot = _entries;
    for (const auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }

  bool empty() const { return _entries.empty(); }
  size_t size() const { return _entries.size(); }
  void Clear() {
    for (auto& e : _entries) e->removed = true;
    _entries.clear();
  }

 private:
  struct Entry {
    uint64_t id;
    Handler fn;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> _entries;
  uint64_t _nextId = 0;
};

}  // namespace slots
