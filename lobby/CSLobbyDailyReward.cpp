#include "lobby/CSLobbyDailyReward.h"

#include <algorithm>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Toggle.h"

namespace slots {

void CSLobbyDayReward::Awake() {
  if (rewardLabel) rewardLabel->text("<sprite=0> " + CSUtilities::FormatNumber(reward));
}

void CSLobbyDailyReward::Start() {
  auto* settings = CSGameSettings::instance;
  if (!settings || days.empty() || !settings->AvalibleDailyReward()) return;
  _day = settings->RewardDay(static_cast<int32_t>(days.size()));
  Enable(true);
}

CSLobbyDayReward* CSLobbyDailyReward::Today() const {
  if (_day < 0 || static_cast<size_t>(_day) >= days.size()) return nullptr;
  return days[static_cast<size_t>(_day)].get();
}

void CSLobbyDailyReward::Enable(bool value) {
  if (CSLobbyDayReward* card = Today())
    if (auto* lit = card->gameObject()->GetComponent<Toggle>()) lit->isOn(value);
  if (collect) collect->interactable(value);
}

void CSLobbyDailyReward::OnCollect() {
  if (!collect || !collect->interactable()) return;
  Enable(false);
  auto* settings = CSGameSettings::instance;
  if (!settings) return;
  CSLobbyDayReward* card = Today();
  // The card's coins and the day moved on: one save.
  const int32_t day = settings->data.TotalInstallDays();
  const CSCoinChange pay{CSCoinReason::Reward, CSLedger::DayKey(day),
                         card ? std::max(card->reward, 0.0f) : 0.0f,
                         [settings, day] { settings->data.installDays = day; }};
  if (coinPanel && card)
    coinPanel->Add(pay, card->gameObject());
  else
    settings->ledger.Apply(pay);
}

}  // namespace slots
