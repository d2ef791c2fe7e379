/*
 * Plays one mill bonus on screen. Appear loads the starting counters and fades in; OnSpin spends a
 * mill spin and turns the mill, whose end event brings the rewards to RotationEnded. That adds
 * them to the counters and, once no mill spins are left, hands over to the win alert after a
 * delay. The setters keep a counter and its display together, so changes during play go through
 * them. _running refuses presses while the mill turns, and _handedOver tells OnDestroy that the
 * coins are no longer this screen's to pay.
 */
#include "machines/lucky_farm/CSLFBonusGame.h"

#include <string>

#include "core/CSGameManager.h"
#include "engine/CSReels.h"
#include "machines/lucky_farm/CSLFBGMill.h"
#include "machines/lucky_farm/CSLFBGReward.h"
#include "machines/lucky_farm/CSLFBSWinAlert.h"
#include "machines/zombieland/CSZLFreeGamePanel.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalQueue.h"

namespace slots {
namespace {
void Show(const Ref<GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}
}  // namespace

void CSLFBonusGame::Awake() {
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  if (_canvas) {
    _canvas->alpha(0);
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
}

// The handle is kept so that OnDisable can take this subscription off again; without that, each
// new enable would add another and rewards would count twice.
void CSLFBonusGame::OnEnable() {
  if (!mill) return;
  Ref<CSLFBonusGame> self(this);
  _rotation = mill->RotatetionEnded.Add(self, &CSLFBonusGame::RotationEnded);
}

void CSLFBonusGame::OnDisable() {
  if (mill) mill->RotatetionEnded.Remove(_rotation);
}

// Leaving while the mill turns: the machine plays the mill out from the turns it
// showed, its free spins with it, as a kill would. Only a mill nothing journals
// pays its coins here.
void CSLFBonusGame::OnDestroy() {
  if (!_active || _handedOver || _counters.coins <= 0) return;
  if (CSReels::SettlesBonus(_bonusSeed)) return;
  const auto won = static_cast<float>(_counters.coins);
  _counters.coins = 0;
  CSLedger::Credit(CSCoinReason::Win, won, "mill coins");
}

void CSLFBonusGame::Appear(const CSLFBonusGameSettings& settings) {
  Ref<CSLFBonusGame> me(this);
  // When not admitted, nothing below has run: the counters keep their old values and the queued
  // call starts Appear again with the same settings.
  if (!ModalQueue::Current().Admit(gameObject(), [me, settings] {
        if (me) me->Appear(settings);
      }))
    return;
  _handedOver = false;
  _bonusSeed = CSReels::BonusInPlay();
  // The multiplier's label and badge stay as they were (hidden since the last
  // collect) until a reward raises it.
  _counters.multiplier = 1;
  millSpins(settings.spins);
  millArrows(settings.arrows);
  freeSpins(settings.freeSpins);
  if (!_active) active(true);
  // A fade out still running would work against the new fade in on the same alpha.
  _fade.Kill();
  if (_canvas) _fade = Tween::Fade(_canvas.get(), 1, kFade);
}

// The queue is told at once, but active(false) and the callback wait for the fade's end. Without a
// canvas they run immediately.
void CSLFBonusGame::Disappear(std::function<void()> callback) {
  ModalQueue::Current().Leave(gameObject());
  _fade.Kill();
  Ref<CSLFBonusGame> self(this);
  auto done = [self, callback = std::move(callback)] {
    if (!self) return;
    if (self->_active) self->active(false);
    if (callback) callback();
  };
  if (_canvas)
    _fade = Tween::Fade(_canvas.get(), 0, kFade).OnComplete(std::move(done));
  else
    done();
}

void CSLFBonusGame::OnSpin() {
  if (_running || _counters.millSpins <= 0 || !mill) return;
  _running = true;
  // Spent before the turn, so a mill spin won on the last turn goes 1, 0, 1 and the game
  // continues.
  millSpins(_counters.millSpins - 1);
  mill->Roate();
  // The stop is drawn as the mill starts to turn: kept before the player sees it.
  if (alert && alert->reels) alert->reels->JournalBonusStep(mill->stopIdx());
}

void CSLFBonusGame::RotationEnded(const std::vector<CSLFBGReward*>& rewards) {
  for (const CSLFBGReward* reward : rewards) {
    CSLFBonusCounters next = _counters;
    CSLFRules::Apply(next, reward->type);
    // Through the properties, so that the screen follows.
    if (next.coins != _counters.coins) coins(next.coins);
    if (next.freeSpins != _counters.freeSpins) freeSpins(next.freeSpins);
    if (next.multiplier != _counters.multiplier) mulitplier(next.multiplier);
    if (next.millSpins != _counters.millSpins) millSpins(next.millSpins);
    // Tests the reward, not a difference: at the arrow limit the counter stays equal, yet the
    // label and the mill are still refreshed.
    if (CSLFRules::EffectOf(reward->type).arrows != 0) millArrows(next.millArrows);
    if (next.expandWild && !_counters.expandWild) {
      expandWild(true);
      // Every spin of the coming free game; the free game's end clears it.
      CSGameManager::expandWild = true;
    }
  }
  // After the last turn, OnSpin still refuses presses because millSpins is 0.
  _running = false;
  if (_counters.millSpins > 0) return;
  Ref<CSLFBonusGame> self(this);
  // Until this call runs, the result still belongs to this screen and OnDestroy may pay it;
  // _handedOver ends that before the alert opens.
  Tween::DelayedCall(gameObject(), kEndDelay, [self] {
    if (!self) return;
    self->_handedOver = true;
    self->Disappear(nullptr);
    if (self->alert) self->alert->Appear(nullptr);
  });
}

void CSLFBonusGame::coins(int32_t value) {
  _counters.coins = value;
  if (coinLabel) coinLabel->text(std::to_string(value));
  Show(coinEnable, value > 0);
}

void CSLFBonusGame::mulitplier(int32_t value) {
  _counters.multiplier = value;
  if (multiplierLabel) multiplierLabel->text(CSZLFreeGamePanel::MultiplierText(value));
  Show(multilierEnable, value > 0);
}

void CSLFBonusGame::freeSpins(int32_t value) {
  _counters.freeSpins = value;
  if (freeSpinsLabel) freeSpinsLabel->text(std::to_string(value));
  Show(freeSpinsEnable, value > 0);
}

void CSLFBonusGame::millSpins(int32_t value) {
  if (value == _counters.millSpins) return;
  _counters.millSpins = value;
  if (millSpinLabel) millSpinLabel->text("Mill \nSpins: " + std::to_string(value));
}

// The value counts arrows beyond the first, hence the + 1 in the label: 0 reads as 1 arrow. The
// mill may get fewer than the counter holds, as MillCount limits it to the arrows it has.
void CSLFBonusGame::millArrows(int32_t value) {
  _counters.millArrows = CSLFRules::ExtraArrows(value);
  if (millArrowsLabel)
    millArrowsLabel->text("Mill \nArrows: " + std::to_string(_counters.millArrows + 1));
  if (mill)
    mill->millCount(
        CSLFRules::MillCount(_counters.millArrows, static_cast<int32_t>(mill->arrows.size())));
}

// Changes the counter and the display only; the flag for the free game is set separately in
// RotationEnded.
void CSLFBonusGame::expandWild(bool value) {
  _counters.expandWild = value;
  Show(expandWildObject, value);
}

// The early return means the queue's Close runs only when an active screen turns inactive.
void CSLFBonusGame::active(bool value) {
  if (value == _active) return;
  _active = value;
  if (_canvas) {
    _canvas->blocksRaycasts = value;
    _canvas->interactable = value;
  }
  if (!value) ModalQueue::Current().Close(gameObject());
}

}  // namespace slots
