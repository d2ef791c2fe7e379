#pragma once
// A grid coordinate: reel column (0 = leftmost) and row (0 = bottom visible row).
#include <cstdint>
#include <string>

#include "platform/Math.h"

namespace slots {

struct CSCell {
  int32_t column = 0;
  int32_t row = 0;

  static constexpr CSCell Zero() { return {0, 0}; }
  static constexpr CSCell One() { return {1, 1}; }
  static constexpr CSCell Up() { return {0, 1}; }
  static constexpr CSCell Down() { return {0, -1}; }
  static constexpr CSCell Right() { return {1, 0}; }
  static constexpr CSCell Left() { return {-1, 0}; }

  constexpr CSCell NextColumn() const { return {column + 1, row}; }
  constexpr CSCell NextRow() const { return {column, row + 1}; }
  constexpr CSCell PreviousColumn() const { return {column - 1, row}; }
  constexpr CSCell PreviousRow() const { return {column, row - 1}; }

  friend constexpr CSCell operator+(CSCell a, CSCell b) {
    return {a.column + b.column, a.row + b.row};
  }
  friend constexpr CSCell operator-(CSCell a, CSCell b) {
    return {a.column - b.column, a.row - b.row};
  }
  friend constexpr bool operator==(CSCell, CSCell) = default;

  // "column, row"
  std::string ToString() const { return std::to_string(column) + ", " + std::to_string(row); }
};

// Scales a vector by a cell: (x * column, y * row, 0); a tile size times a cell
// gives the cell's offset.
constexpr Vec3 operator*(Vec3 v, CSCell c) {
  return {v.x * static_cast<float>(c.column), v.y * static_cast<float>(c.row), 0.0f};
}

// Every machine shows 5 reels of 3 visible rows; each reel keeps one hidden row above.
inline constexpr int32_t kGridColumns = 5;
inline constexpr int32_t kGridRows = 3;

constexpr bool OnVisibleGrid(CSCell c) {
  return c.column >= 0 && c.column < kGridColumns && c.row >= 0 && c.row < kGridRows;
}

}  // namespace slots
