#pragma once
// The coin store: a dimmed backdrop and a board of coin packs. The free pack
// pays after a video; the others are bought through the purchase service by a
// signed-in player, and a player who is not signed in is offered the sign-in
// panel instead. The game beneath keeps running; the panel's animations run
// in real time.
//
// The scene sets: coinsLabel, coinPanel, duration, board (with its own
// CanvasGroup), packs; and puts an Image (the backdrop) and a CanvasGroup on
// the store's own object. Each pack's toggle calls OnPack.
#include <functional>
#include <string>
#include <vector>

#include "lobby/ModalTransition.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class CSBankCoinPanel;
class CSBottomPanel;
class CSOutOfCoins;
class CSStoreCoinPack;
class CanvasGroup;
class Image;
class RichLabel;

class CSGameStore : public Component {
 public:
  static constexpr const char* kCoinsText = "You already have <sprite=0> {0} coins";

  Ref<RichLabel> coinsLabel;
  Ref<CSBankCoinPanel> coinPanel;
  float duration = 0.3f;
  Ref<GameObject> board;
  std::vector<Ref<CSStoreCoinPack>> packs;
  Ref<CSOutOfCoins> outOfCoins;  // may be unset
  // Over the free pack while it is locked: a tap on it says when it is free again.
  Ref<GameObject> freeLock;

  void Appear();
  // Opened because a spin on `bottom`'s machine could not be paid: says so.
  void AppearOutOfCoins(CSBottomPanel* bottom);
  // Tells the player, over the store.
  static void Tell(const std::string& title, const std::string& body);
  void OnFreeLocked();
  void Disappear(std::function<void()> callback);
  void OnClose();
  void OnPack(CSStoreCoinPack* pack);
  // The paid pack tapped before signing in, bought once the player has signed in
  // while the store is still open; empty when none waits.
  const std::string& resuming() const { return _resume; }

  bool active() const { return _active; }
  void active(bool value);
  float coins() const { return _coins; }
  void coins(float value);

  // Whether a player is signed in, asked of the sign-in service.
  static bool UserSignedIn();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ShowPrices();
  CSStoreCoinPack* PackFor(const std::string& productId) const;
  void Deselect();
  void Bought(const std::string& productId, float coins);

  Ref<Image> _background;
  Ref<CanvasGroup> _canvas;
  ModalTransition::Tweens _tweens;
  bool _active = false;
  float _coins = 0;
  EventHandle _bankChanged, _bought, _failed;
  std::string _resume;
  Ref<CSBankCoinPanel> _listening;
};

}  // namespace slots
