#pragma once
// The machine's bottom bar: the bet, the spin button and the pending win (the
// win of the last paid spin, not yet credited). Machines derive their own.
//
// The scene sets: coins (the screen's coin bank), spinButton, betLabel and
// winLabel (may be unset), minBet, maxStep, xp (the experience bar), savedStep
// (the save's field for the machine's bet step; unset: it is not kept). The
// buttons below the panel that are active when it is created are switched by
// SetEnable; those tagged "GambleButton" are left alone.
#include <cstdint>
#include <vector>

#include "core/CSGameData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class Button;
class CSBankCoinPanel;
class CSExperiencePanel;
class Label;

class CSBottomPanel : public Component {
 public:
  static constexpr const char* kGambleTag = "GambleButton";

  Ref<CSBankCoinPanel> coins;
  Ref<Button> spinButton;
  Ref<Label> betLabel;
  Ref<Label> winLabel;
  int32_t minBet = 100;
  int32_t maxStep = 10;
  Ref<CSExperiencePanel> xp;
  int32_t CSGameData::*savedStep = nullptr;

  int32_t totalBet() const { return _totalBet; }
  void totalBet(int32_t value);
  float win() const { return _win; }
  void win(float value);
  // The pending win is kept in the journal (the machine screen's bar).
  bool journaled = false;
  bool enableSpin() const { return _enableSpin; }
  void enableSpin(bool value);
  bool enable() const { return _enable; }
  int32_t currentStep() const { return step; }

  // The balance covers the total bet.
  bool CanSpin() const;
  void AddXP();
  void SetEnable(bool value);
  // Pays a positive pending win into the bank now and writes win = 0; the
  // amount paid. Whoever collects the win outside a spin (a bonus win alert)
  // uses this, so that leaving the screen later cannot pay it again.
  float CollectWin();

  virtual void Loaded();
  virtual void OnChangeMultipiler(int32_t val);
  virtual void OnBetMax();
  virtual void WinAmount(float value);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  int32_t step = 1;

 private:
  void BetLabelAnimate(int32_t from, int32_t to);
  void SaveStep();
  // Leaving the screen pays a pending win into the balance: it was won.
  void CreditPendingWin();

  int32_t _totalBet = 0;
  float _win = 0;
  void Journal(float value);
  bool _enableSpin = true;
  std::vector<Ref<Button>> _buttons;
  bool _enable = false;
};

}  // namespace slots
