#pragma once
// A designer-filled table of flags. As the reel's enable table, element (c, r) says
// whether weight-table entry c may appear on reel column r.
#include <cstddef>
#include <vector>

namespace slots {

struct L2D {
  std::vector<bool> l1;
};

struct CS2DBoolArray {
  std::vector<L2D> l0;

  // An element the table does not hold reads as false, so a short table disables
  // rather than reading past its end.
  bool Get(size_t c, size_t r) const { return c < l0.size() && r < l0[c].l1.size() && l0[c].l1[r]; }
  // Grows the table as needed.
  void Set(size_t c, size_t r, bool value) {
    if (l0.size() <= c) l0.resize(c + 1);
    auto& row = l0[c].l1;
    if (row.size() <= r) row.resize(r + 1, false);
    row[r] = value;
  }
  bool operator()(size_t c, size_t r) const { return Get(c, r); }
};

}  // namespace slots
