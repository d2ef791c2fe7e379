/*
 * Keeps the list of machines and turns a machine's name into its design data or its bonus rule.
 * Load goes from name to row to file path; BonusRuleFor goes from loaded data back to its row by
 * machine.name and calls the row's bonus function. Those functions hand back a Result, so a design
 * they cannot read becomes an error text for the caller. The rows live in one list, made on first
 * use, which Add extends.
 */
#include "machines/MachineCatalog.h"

#include <utility>

#include "machines/lucky_farm/CSLFBonusRule.h"
#include "machines/zombieland/CSZLBonusRule.h"
#include "platform/Application.h"
#include "platform/Log.h"

namespace slots {
namespace {

// Needs nothing from the design, so it cannot fail on one.
Result<BonusRule> ClassicSevenRule(const CSMachineData&, bool doubled) {
  if (doubled) return BonusRule(ClassicSevenDoubledBonus);
  return BonusRule(ClassicSevenBonus);
}

Result<BonusRule> ZombielandRule(const CSMachineData& machine, bool doubled) {
  const CSZLBonusDesignLoad load =
      CSZLRules::ParseDesign(machine.machine, machine.lines.size(), machine.name + ".json");
  // The parser's error is passed on as it is; BonusRuleFor logs it.
  if (!load) return Result<BonusRule>::Failure(load.error());
  return ZombielandBonusRule(*load, doubled);
}

Result<BonusRule> LuckyFarmRule(const CSMachineData& machine, bool doubled) {
  const CSLFMillLoad load = CSLFRules::ReadMill(machine);
  if (!load) return Result<BonusRule>::Failure(load.error());
  return LuckyFarmBonusRule(*load, doubled);
}

std::vector<MachineRow> Shipped() {
  return {
      {"classic_seven", "Classic Seven", "SevenSlots", "SevenSlotsLoading",
       "machines/classic_seven.json", "classic_seven", "lobby/tile_classic_seven",
       "music_classic_seven", ClassicSevenRule, &CSGameData::classicSevenBetStep},
      {"lucky_farm", "Lucky Farm", "LuckyFarm", "LuckyFarmLoading", "machines/lucky_farm.json",
       "lucky_farm", "lobby/tile_lucky_farm", "music_lucky_farm", LuckyFarmRule,
       &CSGameData::luckyFarmBetStep},
      {"zombieland", "Zombieland", "Zombieland", "ZombielandLoading", "machines/zombieland.json",
       "zombieland", "lobby/tile_zombieland", "music_zombieland", ZombielandRule,
       &CSGameData::zombielandBetStep},
  };
}

std::vector<MachineRow>& Rows() {
  static std::vector<MachineRow> rows = Shipped();
  return rows;
}

}  // namespace

const std::vector<MachineRow>& MachineCatalog::All() {
  return Rows();
}

// The result points into the vector behind Rows. A later Add may reallocate that vector, so don't
// keep the pointer across one.
const MachineRow* MachineCatalog::Find(std::string_view name) {
  for (const MachineRow& row : Rows())
    if (row.name == name) return &row;
  return nullptr;
}

std::string MachineCatalog::Unknown(std::string_view name) {
  std::string known;
  for (const MachineRow& row : Rows()) known += (known.empty() ? "" : ", ") + row.name;
  return "no machine \"" + std::string(name) + "\": the machines are " + known;
}

std::string MachineCatalog::DesignPath(const MachineRow& row) {
  // A path from the root is used unchanged; "machines/lucky_farm.json" gets assetsPath() and a
  // slash in front.
  if (row.designFile.starts_with('/')) return row.designFile;
  return Application::assetsPath() + "/" + row.designFile;
}

CSMachineLoad MachineCatalog::Load(std::string_view name) {
  const MachineRow* row = Find(name);
  if (!row) return CSMachineLoad::Failure(Unknown(name));
  return CSMachineData::Load(DesignPath(*row));
}

bool MachineCatalog::Add(MachineRow row) {
  // Names stay unique, so Find has one answer for each; a refused row leaves the list as it was.
  if (Find(row.name)) return false;
  Rows().push_back(std::move(row));
  return true;
}

Result<BonusRule> BonusRuleFor(const CSMachineData& machine, bool doubled) {
  const MachineRow* row = MachineCatalog::Find(machine.name);
  // An unknown name is a failure, while a row with a null bonus succeeds with an empty BonusRule,
  // so callers can tell "no bonus" from an error.
  Result<BonusRule> rule = !row ? Result<BonusRule>::Failure(MachineCatalog::Unknown(machine.name))
                           : row->bonus ? row->bonus(machine, doubled)
                                        : BonusRule();  // a row without a bonus has none
  if (!rule) Debug::LogError(rule.error());
  return rule;
}

}  // namespace slots
