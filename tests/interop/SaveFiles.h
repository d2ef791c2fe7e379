/*
 * Helpers for tests that hand save files to outside programs and compare the results as text.
 * Folder gives the place the files are kept, Quote makes paths and arguments fit for a shell
 * command, and RunDotNet and Run start the programs. Dump turns a record into lines of text
 * through Hex, Bits and Date, so that one string comparison with the .NET program's printout
 * covers the whole record.
 */
#pragma once
// What the save file tests share: running outside programs on save files, and
// every field of a record as text, in the same form the .NET program prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/CSGameData.h"
#include "platform/Application.h"

namespace slots {

namespace fs = std::filesystem;

// A single quote cannot stand inside single quotes in a shell, so it closes the string, adds an
// escaped quote and opens the string again: it's becomes 'it'\''s'.
inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs a .NET program (by default the save record's); its standard output, and
// whether it succeeded.
inline bool RunDotNet(const std::string& args, std::string& out,
                      const std::string& exe = SLOTS_INTEROP_EXE) {
  const std::string mono = SLOTS_MONO;
  // A missing runtime or program counts as a test failure, not as a skipped test.
  if (mono.empty() || !fs::exists(exe)) {
    ADD_FAILURE() << "mono is not installed (scripts/install-deps.sh installs mono-devel); "
                     "the save file cannot be checked against .NET";
    return false;
  }
  // args goes to the shell as it stands, so callers must quote the paths in it. The output is
  // appended to out, which should therefore start empty.
  FILE* p = ::popen((Quote(mono) + " " + Quote(exe) + " " + args).c_str(), "r");
  if (!p) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // pclose returns the wait status, which is zero only when the program exited normally with code
  // 0.
  return ::pclose(p) == 0;
}

// Hex keeps line breaks, separators and non-ASCII bytes in names from disturbing the line format.
inline std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The bytes are taken as unsigned, as a negative char would index in front of the digits.
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}
// The bit pattern tells -0 from 0 and lets a NaN match itself, which comparing floats would not;
// 1.0f gives 3f800000.
inline std::string Bits(float f) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(f));
  return buf;
}
inline std::string Date(DateTime t) {
  return std::to_string(t.ticks) + ":" + std::to_string(static_cast<int>(t.kind));
}

// Every field, in the same text as the .NET program prints.
inline std::string Dump(const CSGameData& d) {
  std::string o;
  auto line = [&](const std::string& name, const std::string& value) {
    o += name + "=" + value + "\n";
  };
  line("sound", d.sound ? "1" : "0");
  line("music", d.music ? "1" : "0");
  line("highscore", Bits(d.highscore));
  line("playcount", std::to_string(d.playcount));
  line("ads", d.ads ? "1" : "0");
  line("coins", Bits(d.coins));
  line("installDate", Date(d.installDate));
  line("timers", std::to_string(d.timers.size()));
  std::vector<std::string> timers;
  for (const auto& [key, t] : d.timers)
    timers.push_back("timer." + Hex(key) + "=" + Date(t.startDate) + "|" +
                     std::to_string(t.time.ticks) + "|" + Hex(t.key) + "\n");
  // Sorting the finished lines makes the text independent of the order in which the map yields its
  // entries.
  std::sort(timers.begin(), timers.end());
  for (const auto& t : timers) o += t;
  line("xp", Bits(d.xp));
  line("level", std::to_string(d.level));
  line("installDays", std::to_string(d.installDays));
  line("selectedTheme", Hex(d.selectedTheme));
  line("zombielandBetStep", std::to_string(d.zombielandBetStep));
  line("luckyFarmBetStep", std::to_string(d.luckyFarmBetStep));
  line("classicSevenBetStep", std::to_string(d.classicSevenBetStep));
  line("volume", Bits(d.volume));
  line("authenticationType", std::to_string(d.authenticationType));
  line("firstLunch", std::to_string(d.firstLunch));
  line("winCount", std::to_string(d.winCount));
  line("rewardAlertCount", std::to_string(d.rewardAlertCount));
  return o;
}

inline fs::path Folder() {
  const fs::path dir = fs::path(Application::persistentDataPath()) / "interop";
  fs::create_directories(dir);
  return dir;
}

// Runs a shell command line built from quoted paths; its exit status.
inline int Run(const std::string& command) {
  const int status = std::system(command.c_str());
  // A command ended by a signal has no exit code and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Slurp(const std::string& file) {
  FILE* f = std::fopen(file.c_str(), "rb");
  // A file that cannot be opened reads the same as an empty one.
  if (!f) return {};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

}  // namespace slots
