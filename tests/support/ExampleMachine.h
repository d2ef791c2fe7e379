#pragma once
// The engine tests' own design file, tests/data/example.json: 25 lines and every kind,
// a machine of no screen (the catalog does not list it).
#include <string>

#include "engine/CSMachineData.h"

namespace slots {

inline CSMachineLoad ExampleMachine() {
  return CSMachineData::Load(SLOTS_TEST_DATA_DIR "/example.json");
}

}  // namespace slots
