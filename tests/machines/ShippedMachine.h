#pragma once
// A machine's shipped design data, loaded once per test program; a load that fails
// fails the test that asked and gives an empty machine.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>

#include "engine/CSMachineData.h"
#include "machines/MachineCatalog.h"

namespace slots {

inline const CSMachineData& ShippedMachine(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, CSMachineData> loaded;
  std::lock_guard lock(mutex);
  if (auto it = loaded.find(name); it != loaded.end()) return it->second;
  CSMachineLoad load = MachineCatalog::Load(name);
  EXPECT_TRUE(load) << load.error();
  return loaded.emplace(name, load ? std::move(*load) : CSMachineData{}).first->second;
}

inline const CSMachineData& ClassicSeven() {
  return ShippedMachine("classic_seven");
}
inline const CSMachineData& LuckyFarm() {
  return ShippedMachine("lucky_farm");
}
inline const CSMachineData& Zombieland() {
  return ShippedMachine("zombieland");
}

}  // namespace slots
