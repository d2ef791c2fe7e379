// Any bytes: the reader either returns a document or throws FormatError, and
// the game's record either reads or throws; nothing else may happen. What was
// read, written again, must read back to the same bytes once more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/CSGameData.h"
#include "platform/serial/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace slots;
  const std::span<const uint8_t> bytes(data, size);
  try {
    const nrbf::Document doc = nrbf::Read(bytes);
    const std::vector<uint8_t> once = nrbf::Write(doc);
    if (nrbf::Write(nrbf::Read(once)) != once) std::abort();
  } catch (const nrbf::FormatError&) {
  }
  try {
    const CSGameData d = CSGameData::Deserialize(bytes);
    const std::vector<uint8_t> saved = d.Serialize();
    if (CSGameData::Deserialize(saved).Serialize() != saved) std::abort();
  } catch (const nrbf::FormatError&) {
  }
  return 0;
}
