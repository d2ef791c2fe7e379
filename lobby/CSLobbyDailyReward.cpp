/*
 * Lights the card of the current install day, pays it once and ticks the card collected last.
 * Update polls the install day and calls Refresh when it changes; Refresh picks the card, and
 * OnCollect pays it through the coin panel or straight to the ledger. The collect button's
 * interactable state doubles as the flag that a reward is open, and _day names the card that
 * Enable and OnCollect act on.
 */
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
  Refresh();
}

void CSLobbyDailyReward::Update() {
  auto* settings = CSGameSettings::instance;
  if (settings && settings->data.TotalInstallDays() != _installDay) Refresh();
}

void CSLobbyDailyReward::Refresh() {
  auto* settings = CSGameSettings::instance;
  if (!settings || days.empty()) return;
  _installDay = settings->data.TotalInstallDays();
  const bool available = settings->AvalibleDailyReward();
  const int32_t day = settings->RewardDay(static_cast<int32_t>(days.size()));
  // A day left uncollected gives way to the new one; a clock moved back lights nothing.
  if (collect && collect->interactable() && (!available || day != _day)) Enable(false);
  if (available) {
    // _day moves only after the old card was switched off and before the new one is lit, because
    // Enable finds its card through it.
    _day = day;
    Enable(true);
  }
  ShowClaimed();
}

int32_t CSLobbyDailyReward::claimedCard() const {
  const auto* settings = CSGameSettings::instance;
  if (!settings || days.empty()) return -1;
  const int32_t n = static_cast<int32_t>(days.size());
  const int32_t last = settings->data.installDays;  // -1: nothing collected yet
  const int32_t today = std::max(settings->data.TotalInstallDays(), 0);
  // Only the latest collection is on record, and only within the cards' current cycle.
  if (last < 0 || last > today || last / n != today / n) return -1;
  // With 7 cards, last 8 and today 10 both fall in cycle 1, so card 1 has the tick; on day 14
  // cycle 2 begins and the result is -1.
  return last % n;
}

void CSLobbyDailyReward::ShowClaimed() {
  // -1 matches no index, so it turns every tick off.
  const int32_t card = claimedCard();
  for (size_t i = 0; i < days.size(); ++i)
    if (days[i] && days[i]->claimed) days[i]->claimed->SetActive(static_cast<int32_t>(i) == card);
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
  // Switched off before paying, so a second call stops at the check above.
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
  ShowClaimed();
}

}  // namespace slots
