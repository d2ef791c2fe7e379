#pragma once
// The machine's top bar: the coin bank, the experience bar, the buy-coins and
// lobby buttons. Machines derive their own and add buttons.
//
// The scene sets: store, xpPanel, coinPanel; and binds the lobby button to
// OnLobby with the target scene's name.
#include <string>

#include "core/CSLedger.h"
#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class CSBankCoinPanel;
class CSExperiencePanel;
class CSGameStore;

class CSTopPanel : public Component {
 public:
  Ref<CSGameStore> store;
  Ref<CSExperiencePanel> xpPanel;
  Ref<CSBankCoinPanel> coinPanel;

  void OnBuyCoins();
  void AddXPValue(float value);
  void AddCoins(const CSCoinChange& change);
  virtual void OnLobby(const std::string& sceneName);
};

}  // namespace slots
