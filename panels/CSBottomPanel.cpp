#include "panels/CSBottomPanel.h"

#include <algorithm>

#include "core/CSGameSettings.h"
#include "core/CSUtilities.h"
#include "panels/CSBankCoinPanel.h"
#include "panels/CSExperiencePanel.h"
#include "panels/CSGeneralNumber.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace slots {

void CSBottomPanel::Awake() {
  for (Button* b : gameObject()->GetComponentsInChildren<Button>()) _buttons.emplace_back(b);
}

void CSBottomPanel::Start() {
  Loaded();
}

void CSBottomPanel::OnDestroy() {
  CreditPendingWin();
}

void CSBottomPanel::CreditPendingWin() {
  if (!(_win > 0)) return;
  const float pending = _win;
  _win = 0;  // first, so nothing can pay it a second time
  Journal(0);
  // A gamble open on it ends with it: its stake is what is paid.
  if (journaled && CSGameSettings::instance)
    CSGameSettings::instance->journal.Paid(CSJournal::Due::Gamble);
  CSLedger::Credit(CSCoinReason::Win, pending, "pending win");
}

float CSBottomPanel::CollectWin() {
  if (!(_win > 0) || !coins || !CSLedger::instance()) return 0;
  const float pending = _win;
  // The save that credits it writes the journal without it.
  if (!coins->Add(CSLedger::instance()->Fresh(CSCoinReason::Win, pending, [this] { win(0); }),
                  false))
    return 0;
  return pending;
}

void CSBottomPanel::totalBet(int32_t value) {
  if (_totalBet == value) return;
  if (betLabel) BetLabelAnimate(_totalBet, value);
  _totalBet = value;
}

void CSBottomPanel::BetLabelAnimate(int32_t from, int32_t to) {
  // Stops a count still running on this label, so that two tweens do not write different numbers
  // to it.
  Tween::KillAll(betLabel->gameObject());
  Ref<Label> label = betLabel;
  Tween::Value(betLabel->gameObject(), static_cast<float>(from), static_cast<float>(to), 0.2f)
      .Ease(Ease::Linear)
      .OnUpdate([label](float v) {
        if (label) label->text(CSUtilities::WholeNumber(v));
      });
}

// The pending win is owed until credited: the journal keeps it across a kill. The
// reels journal it as the spin is decided; the bar lets go of it as it credits it.
void CSBottomPanel::Journal(float value) {
  if (!journaled || !CSGameSettings::instance || value != 0) return;
  if (CSGameSettings::instance->journal.Paid(CSJournal::Due::PendingWin) != 0)
    CSGameSettings::instance->JournalChanged();
}

void CSBottomPanel::win(float value) {
  _win = value;
  Journal(value);
  WinAmount(value);
  if (winLabel) winLabel->text(GeneralNumber(value));
}

void CSBottomPanel::enableSpin(bool value) {
  if (_enableSpin == value) return;
  _enableSpin = value;
  if (spinButton) spinButton->interactable(value);
}

bool CSBottomPanel::CanSpin() const {
  return coins && coins->bank() >= static_cast<float>(_totalBet);
}

void CSBottomPanel::AddXP() {
  if (xp) xp->AddValue(static_cast<float>(_totalBet), betLabel ? betLabel->gameObject() : nullptr);
}

void CSBottomPanel::SetEnable(bool value) {
  if (_enable == value) return;
  _enable = value;
  for (const Ref<Button>& b : _buttons)
    if (b && b->gameObject()->tag() != kGambleTag) b->interactable(value);
}

void CSBottomPanel::Loaded() {
  // A damaged or hand-edited save may hold any number: keep the step in range.
  if (savedStep && CSGameSettings::instance)
    step = std::clamp(CSGameSettings::instance->betStep(savedStep), 1, std::max(1, maxStep));
  totalBet(minBet * step);
}

void CSBottomPanel::OnChangeMultipiler(int32_t val) {
  step = std::clamp(step + val, 1, std::max(1, maxStep));
  totalBet(step * minBet);
  SaveStep();
}

void CSBottomPanel::OnBetMax() {
  step = maxStep;
  totalBet(minBet * maxStep);
  SaveStep();
}

void CSBottomPanel::SaveStep() {
  if (savedStep && CSGameSettings::instance) CSGameSettings::instance->betStep(savedStep, step);
}

void CSBottomPanel::WinAmount(float) {}

}  // namespace slots
