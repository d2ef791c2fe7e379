// Lucky Sevens, a fourth machine in the test programs only, added as the catalog's
// recipe says: its design data (Classic Seven's, copied under its own name by
// tests/CMakeLists.txt), Classic Seven's art and music, its own bonus rule and reels
// controller, its scene builder and one row. Nothing else in the game names it.
//
// Its bonus: three scatters win 8 free spins at X2, four 12 at X3, five or more 20 at
// X5; no coins, no double effect. The reels controller starts them a moment after
// the scatters show.
#include "engine/CSReels.h"
#include "machines/MachineCatalog.h"
#include "machines/SpinRound.h"
#include "machines/classic_seven/CSCSFreeGamePanel.h"
#include "machines/classic_seven/CSCSLoading.h"
#include "machines/classic_seven/CSCSSymbol.h"
#include "machines/classic_seven/CSCSTopPanel.h"
#include "panels/CSBottomPanel.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "scenes/MachineScenes.h"
#include "scenes/MachineScreen.h"

namespace slots {
namespace {

constexpr float kBonusDelay = 1.5f;  // the scatters' presentation, then the free spins

BonusPrize LuckySevensPrize(int32_t scatters) {
  if (scatters >= 5) return {20, 0, 5};
  if (scatters == 4) return {12, 0, 3};
  if (scatters == 3) return {8, 0, 2};
  return {};
}

class LuckySevensReels final : public CSReels {
 public:
  void BonusGame(int32_t scatters) override {
    CSReels::BonusGame(scatters);
    _prize = LuckySevensPrize(scatters);
    JournalBonusResult(nullptr, 0, _prize.freeSpins, _prize.multiplier);
    Tween::DelayedCall(gameObject(), kBonusDelay, [self = Ref<LuckySevensReels>(this)] {
      if (self) self->freeGame(true);
    });
  }
  void UpdateFreeGamePanel(bool value) override {
    CSReels::UpdateFreeGamePanel(value);
    auto* panel = dynamic_cast<CSLFFreeGamePanel*>(freeGamePanel.get());
    if (!value || !panel) return;
    if (basePanel) panel->totalBet(basePanel->totalBet());
    panel->multiplier(_prize.multiplier);
    panel->freeSpins(_prize.freeSpins);
  }

 private:
  BonusPrize _prize;
};

void BuildLuckySevens() {
  MachineScreenDesign d;
  d.machine = "lucky_sevens";
  d.reels = [](MachineScreen&, GameObject* go) { return go->AddComponent<LuckySevensReels>(); };
  d.symbol = [](GameObject* go, const CSSymbolDesign& design) {
    go->AddComponent<CSCSSymbol>(design);
  };
  d.topPanel = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSCSTopPanel>(); };
  d.bottomPanel = [](MachineScreen&, GameObject* go) { return go->AddComponent<CSBottomPanel>(); };
  d.freeGamePanel = [](MachineScreen&, GameObject* go) {
    return go->AddComponent<CSCSFreeGamePanel>();
  };
  d.own = [](MachineScreen& s) { BindInfo(s, static_cast<CSCSTopPanel*>(s.topPanel)); };
  BuildMachineScreen(d);
}

Result<BonusRule> LuckySevensRule(const CSMachineData&, bool) {
  return BonusRule(LuckySevensPrize);
}

[[maybe_unused]] const bool kRow = MachineCatalog::Add(
    {"lucky_sevens", "Lucky Sevens", "LuckySevens", "LuckySevensLoading", LUCKY_SEVENS_DESIGN,
     "classic_seven", "lobby/tile_classic_seven", "music_classic_seven", LuckySevensRule, nullptr});

[[maybe_unused]] const bool kScenes = AddMachineScenes(
    "lucky_sevens", {BuildLuckySevens, [](GameObject* go) {
                       return static_cast<CSLFLoading*>(go->AddComponent<CSCSLoading>());
                     }});

}  // namespace
}  // namespace slots
