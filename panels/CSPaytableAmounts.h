#pragma once
// The paytable's pays in coins at the bet being played: each pay label is
// rewritten whenever the bet panel's total bet changes, from the pay in line
// bets times the line bet (the total bet over the machine's lines, in whole
// coins as the win is counted).
//
// The scene sets: bet (the machine's bet panel), lines, and one entry per label
// with the text it shows for a line bet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CSBottomPanel;
class Label;

class CSPaytableAmounts : public Component {
 public:
  struct Entry {
    Ref<Label> label;
    std::function<std::string(int32_t lineBet)> text;
  };

  Ref<CSBottomPanel> bet;
  int32_t lines = 1;
  std::vector<Entry> entries;

  int32_t lineBet() const;
  // Coins for `pay` line bets at `lineBet`, grouped ("12,500").
  static std::string Coins(float pay, int32_t lineBet);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  int32_t _shown = -1;  // the line bet the labels show
};

}  // namespace slots
