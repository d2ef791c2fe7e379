#pragma once
// The game's save file in the test's private data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "platform/Application.h"

namespace slots {

inline std::string SavePath() {
  return (std::filesystem::path(Application::persistentDataPath()) / CSGameSettings::kFileName)
      .string();
}

// What a fresh start of the game would read.
inline CSGameData Saved() {
  auto loaded = CSSaveFile(SavePath()).Load();
  EXPECT_TRUE(loaded.data.has_value());
  return loaded.data.value_or(CSGameData());
}

// The save, its backup and the journal as they are now, which is what a kill at
// this moment would leave behind: Restore puts them back once the game is gone.
class KillSnapshot {
 public:
  KillSnapshot() {
    namespace fs = std::filesystem;
    for (const std::string& f : Files())
      if (fs::exists(f)) fs::copy_file(f, f + ".killed", fs::copy_options::overwrite_existing);
  }
  void Restore() const {
    namespace fs = std::filesystem;
    for (const std::string& f : Files()) {
      fs::remove(f);
      if (fs::exists(f + ".killed")) fs::rename(f + ".killed", f);
    }
  }

 private:
  static std::vector<std::string> Files() {
    return {SavePath(), SavePath() + ".bak", SavePath() + ".journal"};
  }
};

}  // namespace slots
