#pragma once
// Shortest round-trip text of a float, and its strict parse, also where the C++
// library lacks floating-point <charconv> (the browser build's).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace slots {

template <typename To, typename From>
constexpr To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}

#if defined(__EMSCRIPTEN__)
inline std::string ShortestText(float value) {
  char buf[48];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
}

// The whole text must be the number: no spaces, no sign '+', no hexadecimal.
inline bool ParseFloat(std::string_view text, float& out) {
  if (text.empty() || text.size() > 64 || text.front() == '+' ||
      text.find_first_of(" \t\n\r\f\vxX") != std::string_view::npos)
    return false;
  const std::string copy(text);
  char* end = nullptr;
  const float v = std::strtof(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return false;
  out = v;
  return true;
}
#else
inline std::string ShortestText(float value) {
  char buf[48];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

inline bool ParseFloat(std::string_view text, float& out) {
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}
#endif

}  // namespace slots
