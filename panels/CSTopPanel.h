#pragma once
// The machine's top bar: the coin bank, the experience bar, the buy-coins and
// lobby buttons. Machines derive their own and add buttons.
//
// The scene sets: xpPanel, coinPanel; binds the lobby button to OnLobby with the
// target scene's name; and opens the store on BuyCoinsEvent and OutOfCoinsEvent
// (the store sits above the panels).
#include <string>

#include "core/CSLedger.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class CSBankCoinPanel;
class CSBottomPanel;
class CSExperiencePanel;

class CSTopPanel : public Component {
 public:
  Ref<CSExperiencePanel> xpPanel;
  Ref<CSBankCoinPanel> coinPanel;

  // The buy button; and a spin the bank cannot cover, with the bets it asked for.
  Event<> BuyCoinsEvent;
  Event<CSBottomPanel*> OutOfCoinsEvent;

  void OnBuyCoins();
  void OutOfCoins(CSBottomPanel* bets);
  void AddXPValue(float value);
  void AddCoins(const CSCoinChange& change);
  virtual void OnLobby(const std::string& sceneName);
};

}  // namespace slots
