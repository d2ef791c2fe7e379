#pragma once
// Every machine of the game, one row each. Whatever goes over the machines reads
// this table: the lobby's tiles, the scenes, the par sheet and its economy table,
// the simulator, the settlement of an interrupted spin, the music, the bet panel's
// saved step and the tests. A name that is not here is an error that names the
// known ones. (The art generator needs no list: it runs every art folder's own
// generator.)
//
// Adding a machine "<name>":
//   1. its design data, assets/machines/<name>.json (checked by CSMachineData)
//   2. its art: assets/art/<name>/generate.py (a background, a logo, its symbols and
//      the lobby tile lobby/tile_<name>), then `python3 assets/art/generate.py`;
//      its music loop in core/SoundClips.cpp
//   3. its own pieces under machines/<name>/: reels controller, bet and top panels,
//      free-game panel, bonus game, and its bonus rule (a BonusRule, for the par
//      sheet, the simulator and the settlement)
//   4. its scene builder, scenes/<Scene>.cpp, which hands its builders to
//      AddMachineScenes (scenes/MachineScenes.h) by the machine's name
//   5. one row below (Shipped() in MachineCatalog.cpp), with a bet-step field of
//      the save record (core/CSGameData.h) if the step is to be kept
//   6. its tests: tests/machines/<name>_par_test.cpp for the par sheet,
//      tests/flows/<name>_flow_test.cpp and tests/flows/<name>.script for the screen
//      (the script runs on the scene its first line asserts, with no line to add)
// Nothing else lists machines. tests/catalog/ adds a fourth machine this way, to the
// test programs only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/CSGameData.h"
#include "engine/CSMachineData.h"
#include "machines/SpinRound.h"

namespace slots {

struct MachineRow {
  // What the save's journal, the tools and the art folder call it: "classic_seven".
  std::string name;
  std::string title;         // for the player: "Classic Seven"
  std::string scene;         // its machine screen: "SevenSlots"
  std::string loadingScene;  // between the lobby and the screen: "SevenSlotsLoading"
  // Its design data, under the assets folder unless absolute: "machines/classic_seven.json".
  // The file is named after the machine.
  std::string designFile;
  std::string art;    // its art folder under assets/art: "classic_seven"
  std::string tile;   // the lobby's tile: "lobby/tile_classic_seven"
  std::string music;  // its loop (core/SoundClips.cpp): "music_classic_seven"
  // Its bonus from its design data; with `doubled`, after the win alert's double
  // effect. Broken data is an error naming the file and the field.
  Result<BonusRule> (*bonus)(const CSMachineData& machine, bool doubled) = nullptr;
  // The save record's field that keeps its bet step; none: the step starts at 1.
  int32_t CSGameData::*betStep = nullptr;
};

class MachineCatalog {
 public:
  // Every machine in the order the lobby shows them.
  static const std::vector<MachineRow>& All();
  // The row of `name`, or null.
  static const MachineRow* Find(std::string_view name);
  // "no machine \"name\": the machines are classic_seven, lucky_farm, zombieland"
  static std::string Unknown(std::string_view name);
  // The design data of `name`; an unknown name is an error naming the known ones.
  static CSMachineLoad Load(std::string_view name);
  // The row's design file as a path.
  static std::string DesignPath(const MachineRow& row);
  // Adds a machine after the shipped ones; false when the name is taken. For a
  // test build's machines, before anything reads the table.
  static bool Add(MachineRow row);
};

}  // namespace slots
