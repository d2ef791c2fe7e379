/*
 * Reads a file in binary mode, so its bytes arrive unchanged; a folder or a failed lookup gives
 * empty text, just as a missing file does.
 */
#include "online/DataFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Application.h"

namespace slots {

std::string ReadDataFile(std::string_view name) {
  const auto path = std::filesystem::path(Application::persistentDataPath()) / name;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace slots
