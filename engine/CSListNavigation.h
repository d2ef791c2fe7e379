#pragma once
// A list with a wrapping cursor: the win presentation walks its paylines with it.
#include <cstdint>
#include <memory>
#include <vector>

namespace slots {

template <class T, class Alloc = std::allocator<T>>
class CSListNavigation {
 public:
  CSListNavigation() = default;
  explicit CSListNavigation(std::vector<T, Alloc> items) : _items(std::move(items)) {}

  int32_t count() const { return static_cast<int32_t>(_items.size()); }
  bool empty() const { return _items.empty(); }
  const std::vector<T, Alloc>& items() const { return _items; }

  int32_t idx() const { return _idx; }
  // Past the end wraps to the first, before the start to the last; no remainder
  // is taken, so 7 in a list of three is 0, not 1.
  void idx(int32_t value) {
    if (value > count() - 1)
      _idx = 0;
    else if (value < 0)
      _idx = count() > 0 ? count() - 1 : 0;
    else
      _idx = value;
  }

  // There is no current element in an empty list: callers check empty() first.
  const T& Current() const { return _items[static_cast<size_t>(_idx)]; }
  const T& Next() {
    idx(_idx + 1);
    return Current();
  }
  const T& Previous() {
    idx(_idx - 1);
    return Current();
  }

 private:
  std::vector<T, Alloc> _items;
  int32_t _idx = 0;
};

}  // namespace slots
