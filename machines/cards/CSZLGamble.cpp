#include "machines/cards/CSZLGamble.h"

#include <cmath>
#include "platform/NumberText.h"

#include "core/CSGameSettings.h"
#include "lobby/CSAlertRewardAnim.h"
#include "machines/cards/CSZLGambleContent.h"
#include "panels/CSBottomPanel.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalQueue.h"

namespace slots {
namespace {

constexpr float kBackdropAlpha = 0.8f;
constexpr float kBackdropSeconds = 0.3f;
constexpr float kScaleSeconds = 0.6f;

}  // namespace

std::string CSZLGamble::AmountText(float value) {
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
    return std::to_string(static_cast<long long>(value));
  return ShortestText(value);
}

void CSZLGamble::Awake() {
  if (collectButton) collectButton->interactable(_interactable);
  ApplyEnable();  // closed: no input until a stake is brought in
}

void CSZLGamble::OnDestroy() {
  if (_content) {
    _content->ResultEvent.Remove(_resultHandle);
    _content->CardSelectedEvent.Remove(_selectedHandle);
  }
}

void CSZLGamble::bet(float value) {
  _bet = value;
  if (betText) betText->text(AmountText(value));
  // While the gamble is open its stake as it stands is owed in place of the pending
  // win it came from; once collected, until its alert pays it.
  Journal(value);
}

void CSZLGamble::Journal(float stake) {
  if (!bottomPanel || !bottomPanel->journaled || !CSGameSettings::instance) return;
  CSJournal& journal = CSGameSettings::instance->journal;
  if (journal.gamble() == stake) return;
  journal.GambleStakeChanged(stake);
  CSGameSettings::instance->JournalChanged();
}

void CSZLGamble::bank(float value) {
  _bank = value;
  if (bankText) bankText->text(AmountText(value));
  interactable(value > 0);
}

void CSZLGamble::interactable(bool value) {
  _interactable = value;
  if (collectButton) collectButton->interactable(value);
}

void CSZLGamble::enable(bool value) {
  if (value == _enable) return;
  _enable = value;
  ApplyEnable();
}

void CSZLGamble::ApplyEnable() {
  if (!canvas) return;
  canvas->interactable = _enable;
  canvas->blocksRaycasts = _enable;
}

void CSZLGamble::Appear(float stake, std::function<void()> callback) {
  // Opened from the machine's own win: over it, at once.
  ModalQueue::Current().Overlay(gameObject());
  interactable(false);
  bet(stake);
  // The stake is still the machine's pending win: nothing beneath may be
  // pressed from now on (a spin would credit it).
  if (canvas) canvas->blocksRaycasts = true;
  if (background) {
    Tween::KillAll(background->gameObject());
    Tween::Alpha(background.get(), kBackdropAlpha, kBackdropSeconds);
  }
  _scale.Kill();
  Ref<CSZLGamble> self(this);
  _scale = Tween::Scale(gameObject(), kOpenScale, kScaleSeconds)
               .Ease(Ease::OutBack)
               .OnComplete([self, callback = std::move(callback)] {
                 if (callback) callback();
                 if (!self) return;
                 self->enable(true);
                 self->CreateContent();
               });
}

void CSZLGamble::Disappear(std::function<void()> callback) {
  // The stake was the machine's pending win: it is gone from the machine now,
  // paid through the alert or lost.
  if (bottomPanel) bottomPanel->win(0);
  enable(false);
  ModalQueue::Current().Leave(gameObject());
  if (background) {
    Tween::KillAll(background->gameObject());
    Tween::Alpha(background.get(), 0, kBackdropSeconds);
  }
  _scale.Kill();
  _scale = Tween::Scale(gameObject(), 0.0f, kScaleSeconds)
               .Ease(Ease::InBack)
               .OnComplete([self = Ref<CSZLGamble>(this), callback = std::move(callback)] {
                 if (self) ModalQueue::Current().Close(self->gameObject());
                 if (callback) callback();
               });
}

void CSZLGamble::CreateContent() {
  if (!contentTemplate) return;
  RemoveContent();  // opened again while open: one deal on show, never two
  GameObject* parent = cardParent ? cardParent.get() : gameObject();
  CSZLGambleContent* content = contentTemplate(parent);
  if (!content) return;
  _content = content;
  Ref<CSZLGamble> self(this);
  _resultHandle = content->ResultEvent.Add(self, &CSZLGamble::OnResult);
  _selectedHandle = content->CardSelectedEvent.Add(self, &CSZLGamble::OnCardSelected);
}

void CSZLGamble::RemoveContent() {
  if (!_content) return;
  _content->ResultEvent.Remove(_resultHandle);
  _content->CardSelectedEvent.Remove(_selectedHandle);
  _content->Clean();
  _content = nullptr;
}

void CSZLGamble::OnCardSelected(bool won, CSCard*, CSCard*) {
  // The pick decides the stake at once, seconds before the deal shows it: a kill
  // in between must neither repay a lost stake nor lose a won doubling.
  Journal(won ? _bet * 2 : 0);
  interactable(won);
  // A lost stake is gone at the pick: leaving in the seconds before the deal
  // closes must not pay it as the machine's pending win.
  if (!won && bottomPanel) bottomPanel->win(0);
}

void CSZLGamble::OnResult(bool won, CSZLGambleContent* content) {
  if (content != _content.get()) return;  // a deal already removed
  RemoveContent();
  interactable(won);
  if (won) {
    bet(_bet * 2);
    CreateContent();
  } else {
    bet(0);
    Disappear(nullptr);
  }
}

void CSZLGamble::OnCollect() {
  if (!_interactable) return;  // nothing won yet, or already closing
  const float stake = _bet;
  interactable(false);
  Disappear(nullptr);
  RemoveContent();
  if (alert) {
    alert->paying = [] {
      if (CSGameSettings::instance) CSGameSettings::instance->journal.Paid(CSJournal::Due::Gamble);
    };
    if (bottomPanel && bottomPanel->journaled)
      alert->doubled = [] {
        if (!CSGameSettings::instance) return;
        CSGameSettings::instance->journal.AlertDoubled(CSJournal::Due::Gamble);
        CSGameSettings::instance->JournalChanged();
      };
    alert->AppearWithReward(stake, nullptr);
  } else {
    bet(0);
  }
}

}  // namespace slots
