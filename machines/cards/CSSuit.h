/*
 * Numbers the suits from zero, so they can serve as array indices, and names them.
 */
#pragma once
#include <cstdint>
#include <string_view>

namespace slots {

enum class CSSuit : int32_t { Club = 0, Diamond = 1, Heart = 2, Spade = 3 };

inline constexpr int kSuitCount = 4;

constexpr std::string_view SuitName(CSSuit s) {
  switch (s) {
    case CSSuit::Club:
      return "Club";
    case CSSuit::Diamond:
      return "Diamond";
    case CSSuit::Heart:
      return "Heart";
    case CSSuit::Spade:
      return "Spade";
  }
  // Reached only by a number outside 0 to 3 cast to CSSuit.
  return "?";
}

}  // namespace slots
