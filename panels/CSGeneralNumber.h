#pragma once
// A coin amount in the general form: up to seven significant digits, no
// grouping, no trailing zeros (157.5, 1234567, 1.234568E+07).
#include <string>

namespace slots {

std::string GeneralNumber(float value);

}  // namespace slots
