#include "machines/zombieland/CSZLBonusGame.h"

#include <string>

#include "core/CSGameSettings.h"
#include "engine/CSReels.h"
#include "machines/zombieland/CSZLBGGrave.h"
#include "machines/zombieland/CSZLBGWinAlert.h"
#include "panels/CSGeneralNumber.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/RichLabel.h"

namespace slots {

void CSZLBonusGame::Awake() {
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  enable(false);  // no input until a bonus has slid in
}

void CSZLBonusGame::OnEnable() {
  Ref<CSZLBonusGame> self(this);
  // One handle per grave, in order, so that leaving removes each from its own.
  for (const Ref<CSZLBGGrave>& grave : graves) {
    EventHandle handle;
    if (grave) handle = grave->ValueChangedEvent.Add(self, &CSZLBonusGame::OnValueChanged);
    _subscriptions.push_back(handle);
  }
}

void CSZLBonusGame::OnDisable() {
  for (size_t i = 0; i < _subscriptions.size() && i < graves.size(); ++i)
    if (graves[i]) graves[i]->ValueChangedEvent.Remove(_subscriptions[i]);
  _subscriptions.clear();
}

void CSZLBonusGame::OnDestroy() {
  // Leaving the screen before the win alert has paid: the coins the graves showed
  // were won. While the graves are still open the machine plays them out from the
  // picks they showed, free spins and all, as a kill would; once the alert shows
  // the result, its coins are paid here and the machine plays its free spins.
  if (!_unpaid || coins <= 0) return;
  if (CSReels::SettlesBonus(_bonusSeed)) return;
  _unpaid = false;
  CSLedger::Credit(CSCoinReason::Win, static_cast<float>(coins), "graves bonus coins");
}

void CSZLBonusGame::result(const CSZLBonusResult& r) {
  multiplier = r.multiplier;
  freeSpins = r.freeSpins;
  coins = r.coins;
}

void CSZLBonusGame::Appear(int32_t count) {
  Ref<CSZLBonusGame> me(this);
  if (!ModalQueue::Current().Admit(gameObject(), [me, count] {
        if (me) me->Appear(count);
      }))
    return;
  result(CSZLRules::Start());
  _unpaid = true;
  _bonusSeed = CSReels::BonusInPlay();
  select(count);
  Move(true);
}

void CSZLBonusGame::Disappear() {
  ModalQueue::Current().Leave(gameObject());
  for (const Ref<CSZLBGGrave>& grave : graves)
    if (grave) grave->Disappear();
  Move(false);
}

void CSZLBonusGame::Move(bool in) {
  if (game) {
    const float height = game->transform().size().y;
    Tween::KillAll(game.get());
    Tween t = Tween::MoveLocalY(game.get(), in ? -height : 0.0f, kSlide).Ease(Ease::InOutSine);
    Ref<CSZLBonusGame> self(this);
    t.OnComplete([self, in] {
      if (!self) return;
      if (in)
        self->enable(true);
      else
        ModalQueue::Current().Close(self->gameObject());
    });
  } else if (in) {
    enable(true);
  } else {
    ModalQueue::Current().Close(gameObject());
  }
  if (hud) {
    // From where it stands, by half its height: aside while the board is in.
    const float half = hud->transform().size().y / 2;
    const float y = hud->transform().localPosition().y + (in ? -half : half);
    Tween::KillAll(hud.get());
    Tween::MoveLocalY(hud.get(), y, kSlide).Ease(Ease::InOutSine);
  }
}

void CSZLBonusGame::select(int32_t value) {
  if (value == _select) return;
  _select = value;
  if (selectCount) selectCount->text(kSelectText + std::to_string(value));
  if (value == 0) EndGame();
}

void CSZLBonusGame::enable(bool value) {
  if (value == _enable) return;
  _enable = value;
  if (_canvas) {
    _canvas->interactable = value;
    _canvas->blocksRaycasts = value;
  }
}

void CSZLBonusGame::OnValueChanged(CSZLBGRewardTypes type) {
  if (_select <= 0) return;  // a grave closing after the last pick
  if (alert && alert->reels) alert->reels->JournalBonusStep(static_cast<int32_t>(type));
  CSZLBonusResult r = result();
  CSZLRules::AddReward(r, type);
  result(r);
  select(_select - 1);
}

void CSZLBonusGame::EndGame() {
  enable(false);
  Ref<CSZLBonusGame> self(this);
  Tween::DelayedCall(gameObject(), kAlertDelay, [self] {
    if (!self) return;
    // Out first: the alert takes its turn as the board leaves.
    self->Disappear();
    if (self->alert) self->alert->Appear(nullptr);
  });
}

}  // namespace slots
