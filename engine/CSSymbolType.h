#pragma once
// The symbol kinds. Stored as 32-bit integers in design data and saves.
#include <cstdint>
#include <optional>
#include <string_view>

namespace slots {

enum class CSSymbolType : int32_t {
  SymbolNone = 0,
  SymbolWild = 1,
  SymbolScatter = 2,
  Symbol_3 = 3,
  Symbol_4,
  Symbol_5,
  Symbol_6,
  Symbol_7,
  Symbol_8,
  Symbol_9,
  Symbol_10,
  Symbol_11,
  Symbol_12,
  Symbol_13,
};

// Number of declared kinds, SymbolNone included.
inline constexpr int kSymbolTypeCount = 14;

constexpr bool IsDeclared(CSSymbolType t) {
  return static_cast<int32_t>(t) >= 0 && static_cast<int32_t>(t) < kSymbolTypeCount;
}

// "SymbolWild", "Symbol_7"; "?" for a value no kind has.
std::string_view ToString(CSSymbolType t);
// The kind with that exact name.
std::optional<CSSymbolType> ParseSymbolType(std::string_view name);

}  // namespace slots
