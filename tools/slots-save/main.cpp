// slots-save: the save file inspector.
//   slots-save show [FILE]   prints the record as JSON (default: the game's own file)
//   slots-save write FILE    reads such JSON from standard input and writes a save file
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "core/CSGameSettings.h"
#include "core/CSSaveFile.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "tools/slots-save/SaveJson.h"

namespace {

int Usage() {
  std::cerr << "usage: slots-save show [FILE]\n"
               "       slots-save write FILE < record.json\n"
               "Dates are local unless they end in Z (universal) or U (no stated kind);\n"
               "durations read [-][d.]hh:mm:ss[.fffffff]. Fields left out of the JSON\n"
               "take the values of a new record.\n";
  return 2;
}

int Fail(const std::string& why) {
  std::cerr << "slots-save: " << why << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace slots;
  Debug::Echo(false);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "show" && argc <= 3) {
    const std::string file =
        argc == 3
            ? argv[2]
            : (std::filesystem::path(Application::persistentDataPath()) / CSGameSettings::kFileName)
                  .string();
    try {
      std::cout << ToJson(CSSaveFile::Read(file))
                       .dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    return 0;
  }
  if (command == "write" && argc == 3) {
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    CSGameData data;
    try {
      data = FromJson(nlohmann::ordered_json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
      return Fail(std::string("the input is not JSON: ") + e.what());
    } catch (const std::exception& e) {
      return Fail(std::string("the input is not a save record: ") + e.what());
    }
    CSSaveFile file(argv[2]);
    if (!file.Save(data)) {
      for (const auto& line : Debug::Captured()) std::cerr << line.text << "\n";
      return Fail("cannot write " + file.path());
    }
    return 0;
  }
  return Usage();
}
