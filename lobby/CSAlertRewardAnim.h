#pragma once
// An alert that pays coins: the amount rolls up on the alert, collect pays it
// into the coin bank, and the double button (child "Layout/Double" of the
// sliding board) doubles it after an advertisement.
//
// The scene sets, beside CSAlert's parts: coinPanel and rewardLabel (both may
// be unset).
#include <functional>
#include <string>

#include "core/CSLedger.h"
#include "lobby/CSAlert.h"

namespace slots {

class CSBankCoinPanel;
class RichLabel;

class CSAlertRewardAnim : public CSAlert {
 public:
  static constexpr const char* kDoubleButton = "Layout/Double";

  Ref<CSBankCoinPanel> coinPanel;
  Ref<RichLabel> rewardLabel;
  // Run as the reward is paid, just before the coins reach the bank: whoever keeps
  // it as owed (the journal) lets go of it in the same save.
  std::function<void()> paying;
  // What the payment is, for the ledger: set before the alert opens (an empty key
  // gets a fresh one at each opening). With `owed`, the reward is owed in the
  // ledger under this key from the moment it was drawn (CSLedger::Owe), and the
  // alert pays that entry.
  CSCoinReason why = CSCoinReason::Reward;
  std::string key;
  bool owed = false;
  // Run as the video doubles the reward: whoever keeps it as owed owes it doubled.
  std::function<void()> doubled;
  // A machine's alerts: leaving the screen while the alert is open and not yet
  // collected pays the reward anyway (it was won). Off for alerts that offer
  // their reward again later.
  bool payOnLeaving = false;

  float reward() const { return _reward; }

  void AppearWithReward(float reward, std::function<void()> callback);
  void Appear(std::function<void()> callback) override;
  void ScaleActionCompleted() override;
  void OnCollect() override;
  virtual void OnDouble();
  void AddCoins();
  void AnimateRewardCoins(float from, float to);
  void EnableDoubleButton(bool value);

 protected:
  // This opening's payment, with what it closes.
  CSCoinChange Payment();
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  GameObject* DoubleButton() const;
  // Shown in place of the amount when the alert pays no coins ("0" says nothing):
  // what was won instead. Empty: the amount rolls to 0 as any other.
  virtual std::string NoCoinsText() const { return {}; }

  float _reward = 0;
  bool _paid = false;   // this opening's reward has gone to the bank
  int _amountFont = 0;  // the reward label's own size, kept while it shows words
};

}  // namespace slots
