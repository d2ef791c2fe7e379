/*
 * Switches between offering a gift box and showing the countdown to the next one. Start and the
 * timer-created listener both try to subscribe to the present timer, and the answer decides which
 * state to show. A tap goes from the box's OnPresent to its parent's Collect, which starts the
 * wait and pays; TimerTick then drives the countdown until TimerStop brings a new box. The box
 * runs its own hop, pulse and fade.
 */
#include "lobby/CSLobbyPresent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CSGameSettings.h"
#include "core/CSTimer.h"
#include "core/CSTimerManager.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots {
namespace {
// The camera shows 10 world units over the 1080-unit reference height.
constexpr float kWorldUnit = 108;
}  // namespace

void CSLobbyPresent::OnEnable() {
  const Ref<CSLobbyPresent> self(this);
  if (!_created)
    _created = CSTimerManager::TimerCreatedEvent.Add([self](CSTimer*, const std::string& key) {
      if (!self || key != CSTimerManager::kPresentKey || !CSTimerManager::instance) return;
      // A subscription that succeeds means a wait is running, so its negation says whether to
      // offer a box.
      self->active(!CSTimerManager::instance->SubsricbeToPresentTimer(self.get()));
    });
}

void CSLobbyPresent::OnDisable() {
  if (CSTimerManager::instance) CSTimerManager::instance->UnsubsricbeFromPresentTimer(this);
  CSTimerManager::TimerCreatedEvent.Remove(_created);
}

void CSLobbyPresent::Start() {
  auto* timers = CSTimerManager::instance;
  active(!(timers && timers->SubsricbeToPresentTimer(this)));
}

void CSLobbyPresent::active(bool value) {
  // An unchanged value stops here; otherwise a repeated true would make another box.
  if (_active == value) return;
  _active = value;
  if (timerBoard) timerBoard->SetActive(!value);
  if (value) {
    GameObject* box = Instantiate(present, gameObject());
    if (box) box->transform().localPosition({0, 0, 0});
  }
}

// The present's coins and the next wait's timer: one save.
void CSLobbyPresent::Collect() {
  auto* timers = CSTimerManager::instance;
  auto* settings = CSGameSettings::instance;
  if (!timers || !settings) return;
  const auto timer = timers->CreatePresentTimer(kWaitMinutes);
  if (!timer) return;  // taken already
  // A copy of the record goes into the save step, which then doesn't depend on the timer object.
  const CSTimerData started = CSTimerManager::Record(*timer);
  const CSCoinChange pay{CSCoinReason::Reward, CSLedger::TimerKey(started), std::max(reward, 0.0f),
                         [settings, started] { settings->data.timers[started.key] = started; }};
  if (coinPanel)
    coinPanel->Add(pay, gameObject());
  else
    settings->ledger.Apply(pay);
}

void CSLobbyPresent::TimerTick(CSTimer* timer, double seconds) {
  if (timerLabel)
    timerLabel->text(CSUtilities::TimeFormat(static_cast<float>(seconds), timeProperty));
  if (bar) bar->fillAmount(timer->percent);
}

void CSLobbyPresent::TimerStop(CSTimer* timer, double) {
  // Don't use `timer` past this call.
  if (CSTimerManager::instance) CSTimerManager::instance->DestroyTimer(timer);
  if (bar) bar->fillAmount(0);
  if (timerLabel) timerLabel->text("");
  active(true);
}

void CSLobbyPresentBox::Awake() {
  // Invisible until Appear grows it.
  transform().localScale({0, 0, 0});
}

void CSLobbyPresentBox::Start() {
  Appear();
}

void CSLobbyPresentBox::Appear() {
  GameObject* go = gameObject();
  // The current position is the landing point, so the box must be placed before this runs. The hop
  // starts 216 units to the left of it and 54 above.
  const Vec3 target = transform().position();
  const Vec3 start = target + Vec3{-2, 0.5f, 0} * kWorldUnit;
  transform().position(start);
  const Vec3 delta = target - start;
  constexpr float kHeight = 1 * kWorldUnit;
  constexpr int kHops = 1;
  const Ref<GameObject> self(go);
  Tween::Value(go, 0, 1, 1.0f).Ease(Ease::OutSine).OnUpdate([self, start, delta](float t) {
    if (!self) return;
    float whole = 0;
    // a * (1 - a) peaks at 0.25, so at t = 0.5 the arc adds 4 * 108 * 0.25 = 108 units; at t = 1
    // modf leaves a fraction of 0 and the box lands on the target.
    const float a = std::modf(kHops * t, &whole);
    self->transform().position(
        {start.x + delta.x * t, start.y + delta.y * t + 4 * kHeight * a * (1 - a), start.z});
  });
  Tween::Scale(go, 1.0f, 1.0f).Ease(Ease::OutSine).OnComplete([self] {
    if (self)
      Tween::Scale(self.get(), 0.8f, 1.0f).Ease(Ease::InSine).Loops(-1, LoopType::Yoyo).Idle();
  });
}

void CSLobbyPresentBox::Disappear() {
  GameObject* go = gameObject();
  // The pulse loops forever and the hop may still be running; both would go on under the fade.
  Tween::KillAll(go);
  if (auto* group = go->GetComponent<CanvasGroup>()) {
    group->blocksRaycasts = false;  // a faded box takes no more taps
    Tween::Fade(group, 0, 0.2f);
  }
}

void CSLobbyPresentBox::OnPresent() {
  // CSLobbyPresent makes the box as a child of its own object, so the owner is looked up on the
  // parent. Without an owner the wait still starts, but nothing is paid.
  GameObject* parent = gameObject()->parent();
  if (auto* owner = parent ? parent->GetComponent<CSLobbyPresent>() : nullptr)
    owner->Collect();
  else if (CSTimerManager::instance)
    CSTimerManager::instance->CreatePresentTimer(CSLobbyPresent::kWaitMinutes);
  Disappear();
}

}  // namespace slots
