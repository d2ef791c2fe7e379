/*
 * Converts symbol kinds to their names and back through one shared table, so every declared kind's
 * name parses to that same kind.
 */
#include "engine/CSSymbolType.h"

#include <array>

namespace slots {
namespace {
// Indexed by the kind's number, so the order must follow the enum: Symbol_3 is 3 and sits fourth.
constexpr std::array<std::string_view, kSymbolTypeCount> kNames = {
    "SymbolNone", "SymbolWild", "SymbolScatter", "Symbol_3",  "Symbol_4",  "Symbol_5",  "Symbol_6",
    "Symbol_7",   "Symbol_8",   "Symbol_9",      "Symbol_10", "Symbol_11", "Symbol_12", "Symbol_13",
};
}  // namespace

std::string_view ToString(CSSymbolType t) {
  return IsDeclared(t) ? kNames[static_cast<size_t>(t)] : std::string_view("?");
}

std::optional<CSSymbolType> ParseSymbolType(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<CSSymbolType>(i);
  return std::nullopt;
}

}  // namespace slots
