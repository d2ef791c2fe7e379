#pragma once
// One pay line of a machine: its number as the player sees it, its picture, its cells.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/CSCell.h"

namespace slots {

struct CSLine {
  int32_t number = 0;
  std::string sprite;  // name of the picture drawn over the reels
  std::vector<CSCell> line;

  int count() const { return static_cast<int>(line.size()); }
  const CSCell& operator[](int i) const { return line[static_cast<size_t>(i)]; }
  CSCell& operator[](int i) { return line[static_cast<size_t>(i)]; }
};

}  // namespace slots
