/*
 * Keeps the paytable's labels in step with the bet by comparing the current line bet with the
 * shown one on each update and rewriting the labels only when they differ.
 */
#include "panels/CSPaytableAmounts.h"

#include <algorithm>

#include "core/CSUtilities.h"
#include "panels/CSBottomPanel.h"
#include "platform/ui/Label.h"

namespace slots {

int32_t CSPaytableAmounts::lineBet() const {
  // Before the panel has read its bet, its first step.
  const int32_t total = bet ? (bet->totalBet() > 0 ? bet->totalBet() : bet->minBet) : 0;
  // Whole division drops the remainder: 250 over 20 lines is 12.
  return lines > 0 ? total / lines : 0;
}

std::string CSPaytableAmounts::Coins(float pay, int32_t lineBet) {
  return CSUtilities::Currency(static_cast<double>(pay) * lineBet, 0);
}

void CSPaytableAmounts::Start() {
  Show();
}

void CSPaytableAmounts::Update() {
  if (lineBet() != _shown) Show();
}

void CSPaytableAmounts::Show() {
  _shown = lineBet();
  for (const Entry& e : entries)
    if (e.label && e.text) e.label->text(e.text(_shown));
}

}  // namespace slots
