/*
 * Sends each log line to stderr, to a list kept in memory, or to both, as two switches decide. The
 * three public log calls meet in Write, and one mutex guards the switches and the list, so threads
 * can log at the same time.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace slots {
namespace {
std::mutex g_mutex;
bool g_capture = false;
bool g_echo = true;
std::vector<LogLine> g_lines;
}  // namespace

void Debug::Log(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Debug::LogWarning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(g_mutex);
  if (g_capture) g_lines.push_back({level, std::string(text)});
  if (g_echo) {
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    // The text need not end in a zero byte, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
  }
}

void Debug::Capture(bool on) {
  std::lock_guard lock(g_mutex);
  g_capture = on;
}

std::vector<LogLine> Debug::Captured() {
  std::lock_guard lock(g_mutex);
  // A copy, so the caller can read it after the lock is released.
  return g_lines;
}

bool Debug::Contains(std::string_view text) {
  std::lock_guard lock(g_mutex);
  for (const auto& line : g_lines)
    if (line.text == text) return true;
  return false;
}

void Debug::ClearCaptured() {
  std::lock_guard lock(g_mutex);
  g_lines.clear();
}

void Debug::Echo(bool on) {
  std::lock_guard lock(g_mutex);
  g_echo = on;
}

}  // namespace slots
