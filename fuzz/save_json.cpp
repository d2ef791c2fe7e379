// Any text as the JSON that `slots-save write` takes: it is refused with a parse
// error or a named field, or it is a record that writes, reads back and shows as the
// same JSON again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/serial/Nrbf.h"
#include "tools/slots-save/SaveJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slots;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CSGameData record;
  try {
    record = FromJson(nlohmann::ordered_json::parse(text));
  } catch (const nlohmann::json::exception&) {
    return 0;
  } catch (const std::invalid_argument& e) {
    if (std::string_view(e.what()).empty()) std::abort();  // a refusal says why
    return 0;
  }
  std::vector<uint8_t> saved;
  try {
    saved = record.Serialize();
  } catch (const nrbf::FormatError&) {
    return 0;  // a record the file format cannot hold
  }
  const CSGameData back = CSGameData::Deserialize(saved);
  if (ToJson(back) != ToJson(record)) std::abort();
  if (FromJson(ToJson(back)).Serialize() != saved) std::abort();
  return 0;
}
