#pragma once
// The game's save file in the test's private data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace slots
