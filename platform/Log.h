#pragma once
// The debug log: short plain lines, captured for tests.
#include <string>
#include <string_view>
#include <vector>

namespace slots {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);

  // Tests read what was logged; capture keeps every line until cleared.
  static void Capture(bool on);
  static std::vector<LogLine> Captured();
  static bool Contains(std::string_view text);  // any captured line equal to text
  static void ClearCaptured();
  // Off by default in tests so their output stays readable; the game prints.
  static void Echo(bool on);

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace slots
