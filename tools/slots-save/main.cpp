// slots-save: the save file inspector.
//   slots-save show [FILE]   prints the record as JSON (default: the game's own file)
//   slots-save write FILE    reads such JSON from standard input and writes a save file
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "core/CSDataLock.h"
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

constexpr size_t kMaxInput = 2 * slots::CSSaveFile::kMaxFileSize;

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
      const CSSaveFile::Contents contents = CSSaveFile::ReadContents(file);
      const CSGameData& data = contents.data;
      std::cout << ToJson(data).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
      if (const std::string problem = data.Problem(); !problem.empty())
        std::cerr << "slots-save: note: the game takes this record as damaged: " << problem << "\n";
      if (contents.tailDamaged)
        std::cerr << "slots-save: note: the end of the file, with its checksum, is damaged\n";
      else if (!contents.checked)
        std::cerr << "slots-save: note: no checksum (written by .NET or an older game)\n";
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    return 0;
  }
  if (command == "write" && argc == 3) {
    // Read no more than a save file could ever hold as JSON.
    std::string text;
    {
      char buf[1 << 16];
      while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
        text.append(buf, static_cast<size_t>(std::cin.gcount()));
        if (text.size() > kMaxInput)
          return Fail("the input is larger than " + std::to_string(kMaxInput >> 20) +
                      " MB; no save file is that large");
      }
    }
    CSGameData data;
    try {
      // A map-backed document: an ordered one looks keys up one by one, which
      // makes thousands of timers quadratic.
      data = FromJson(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
      return Fail(std::string("the input is not JSON: ") + e.what());
    } catch (const std::exception& e) {
      return Fail(std::string("the input is not a save record: ") + e.what());
    }
    // Refuse what the game could not read back.
    try {
      CSSaveFile::Check(data.Serialize());
    } catch (const std::exception& e) {
      return Fail(std::string("the game would refuse this record: ") + e.what());
    }
    CSSaveFile file(argv[2]);
    // Never under a game that plays on this folder: it would save over the record.
    std::string holder;
    const std::filesystem::path folder = std::filesystem::absolute(file.path()).parent_path();
    if (!CSDataLock::Acquire(folder.string(), &holder))
      return Fail("the game is running on " + folder.string() + " (" + holder +
                  "); close it before writing its save");
    // What the ledger already paid stays paid, from the backup if the file lost it.
    const CSLedgerRecord ledger = CSSaveFile::LedgerToKeep(file.path());
    std::string error;
    if (!file.Save(data, ledger, &error)) return Fail("cannot write " + file.path() + ": " + error);
    return 0;
  }
  if (command == "show" || command == "write")
    std::cerr << "slots-save: " << command
              << (command == "show" ? " takes at most one FILE\n" : " takes exactly one FILE\n");
  else if (command.empty())
    std::cerr << "slots-save: a command is needed: show or write\n";
  else
    std::cerr << "slots-save: unknown command '" << command << "'\n";
  return Usage();
}
