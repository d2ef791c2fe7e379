#pragma once
// The save record as JSON, for people: field names as in the file, dates as
// "2026-12-23T10:00:00.0000000" (local; "Z" marks universal time, "U" a date
// of no stated kind), durations as "[-][d.]hh:mm:ss[.fffffff]", and the
// numbers that JSON cannot hold as "NaN", "Infinity" and "-Infinity".
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CSGameData.h"

namespace slots {

nlohmann::ordered_json ToJson(const CSGameData& data);

// Fields left out take the values of a new record. Throws std::invalid_argument
// naming the field for anything else that is not a record.
CSGameData FromJson(const nlohmann::json& json);

std::string FormatDate(DateTime t);
DateTime ParseDate(const std::string& text);  // throws std::invalid_argument
std::string FormatSpan(TimeSpan t);
TimeSpan ParseSpan(const std::string& text);  // throws std::invalid_argument

}  // namespace slots
