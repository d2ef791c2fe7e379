/*
 * Draws a prize sector at random, turns the wheel picture to it and passes the prize, times a day
 * multiplier, to an alert that pays it. CSBonusWheel settles the result and records the debt
 * before anything moves; the animation component opens and closes the panel through the shared
 * ModalQueue; collecting in the alert closes the wheel behind it. Appear has to run before OnSpin,
 * because it sets the multiplier both for the debt and for the alert. The lobby button follows the
 * wheel timer through its created, tick and stop signals, switching between a pulsing offer and a
 * countdown.
 */
#include "lobby/CSBonusWheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/CSGameSettings.h"
#include "core/CSSoundManager.h"
#include "core/CSTimer.h"
#include "core/CSTimerManager.h"
#include "core/CSUtilities.h"
#include "lobby/ModalTransition.h"
#include "panels/CSBankCoinPanel.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

// 360 / 15 = 24 degrees for each sector.
constexpr float kSectorDegrees = 360.0f / CSBonusWheel::kSectors;

void Play(const char* sound) {
  if (CSSoundManager::instance) CSSoundManager::instance->Play(sound);
}

}  // namespace

// --- the panel's opening and closing

void CSBonusWheelAnimation::Awake() {
  _backdrop = gameObject()->GetComponent<Image>();
  // Closed at first: nothing shows and nothing beneath is blocked.
  if (_backdrop) {
    Color c = _backdrop->color();
    c.a = 0;
    _backdrop->color(c);
  }
  // Scale zero hides the board while its object stays active, ready for the opening to scale it
  // up.
  if (content) content->transform().localScale({0, 0, 0});
  if (canvas) {
    canvas->blocksRaycasts = false;
    canvas->interactable = false;
  }
}

void CSBonusWheelAnimation::Appear() {
  const Ref<CSBonusWheelAnimation> me(this);
  // When Admit returns false this call ends here, and the function handed over runs Appear again
  // later. The Ref check covers a panel that is gone by then.
  if (!ModalQueue::Current().Admit(gameObject(), [me] {
        if (me) me->Appear();
      }))
    return;
  // Reopening while the closing still plays finds _active true, so input is not switched on a
  // second time and only the animation is restarted.
  if (!_active) {
    _active = true;
    CanvasStatus(true);
  }
  ModalTransition::Open(gameObject(), _backdrop, content.get(), 0.75f, duration, _tweens);
}

void CSBonusWheelAnimation::Disappear() {
  ModalQueue::Current().Leave(gameObject());
  const Ref<CSBonusWheelAnimation> self(this);
  ModalTransition::Close(
      gameObject(), _backdrop, content.get(), duration,
      [self] {
        // Runs after the fade, so until then the panel still blocks taps on the lobby. The _active
        // test makes a second completion do nothing.
        if (!self || !self->_active) return;
        self->_active = false;
        self->CanvasStatus(false);
      },
      _tweens);
}

void CSBonusWheelAnimation::CanvasStatus(bool value) {
  // Unlike the modal panels the wheel leaves the game's time and sound alone.
  if (canvas) {
    canvas->blocksRaycasts = value;
    canvas->interactable = value;
  }
  if (!value) ModalQueue::Current().Close(gameObject());
  if (value) {
    // At most one particle object exists: it is made on opening, and cleared on closing so that
    // the next opening makes a new one.
    if (!_particle) _particle = Ref<GameObject>(Instantiate(wheelParticle, gameObject()));
  } else if (_particle) {
    GameObject::Destroy(_particle.get());
    _particle = {};
  }
}

// --- the prize alert

void CSLobbyWheelAlert::Appear(float win, std::function<void()> callback) {
  Ref<CSLobbyWheelAlert> me(this);
  // The callback is copied into the retry, since the admitted path below moves it away. _collected
  // is reset only after admission, so a waiting request does not reopen payment on an alert still
  // showing.
  if (!Admit([me, win, callback] {
        if (me) me->Appear(win, callback);
      }))
    return;
  _collected = false;
  AppearWithReward(win, std::move(callback));
}

void CSLobbyWheelAlert::OnCollect() {
  if (_collected) return;  // one payment per opening
  _collected = true;
  // The prize flies from the alert's board to the balance.
  // The prize flies from the alert's board to the balance.
  const CSCoinChange pay = Payment();
  // Exactly one route takes the payment: the coin panel if there is one, otherwise the ledger
  // directly. Using both would hand over the same change twice.
  if (coinPanel)
    coinPanel->Add(pay, _board ? _board.get() : gameObject());
  else if (CSLedger* ledger = CSLedger::instance())
    ledger->Apply(pay);
  const Ref<CSLobbyWheelAlert> self(this);
  // The wheel closes only after the alert has finished closing, so the two animations run one
  // after the other.
  Disappear([self] {
    if (self && self->mainWheel) self->mainWheel->Disappear();
  });
}

// --- the wheel

const std::array<float, CSBonusWheel::kSectors>& CSBonusWheel::Rewards() {
  // The order must match the wheel picture, as the index also sets the stopping angle: index 1
  // pays 300000 and stops at 24 degrees. The prizes add up to 604000, an average of about 40267
  // per sector before the multiplier.
  static const std::array<float, kSectors> prizes = {100000, 300000, 75000, 10000, 1500,
                                                     1500,   2500,   12000, 3000,  10000,
                                                     25000,  5000,   1000,  7500,  50000};
  return prizes;
}

// With 7 markers, install day 0 gives 1, day 6 gives 7, day 7 gives 1 again and day 9 gives 9 % 7
// + 1 = 3. No markers means 1, which also avoids a modulo by zero.
int32_t CSBonusWheel::Multiplier(int32_t installDays, int32_t dayCount) {
  if (dayCount <= 0) return 1;
  // A clock set before the install date counts as install day 0.
  return std::max(installDays, 0) % dayCount + 1;
}

void CSBonusWheel::Awake() {
  _animation = Ref<CSBonusWheelAnimation>(gameObject()->GetComponent<CSBonusWheelAnimation>());
}

void CSBonusWheel::Appear() {
  if (_animation) _animation->Appear();
  const int32_t count = day ? day->DayCount() : 0;
  const int32_t installDays =
      CSGameSettings::instance ? CSGameSettings::instance->data.TotalInstallDays() : 0;
  // The multiplier stays fixed until the next Appear, so a spin that runs past midnight still pays
  // what the markers show. Marker multiplier - 1 is lit without notifying, so no toggle handler
  // runs.
  _multiplier = Multiplier(installDays, count);
  if (day)
    for (int32_t i = 0; i < count; ++i)
      if (Toggle* marker = day->days[static_cast<size_t>(i)].get())
        marker->SetIsOnWithoutNotify(i == _multiplier - 1);
}

void CSBonusWheel::OnSpin() {
  // _spinning stays set until half a second after the wheel stops, so a second tap cannot draw or
  // owe another prize meanwhile.
  if (_spinning || !wheel) return;
  _spinning = true;
  const int i = Random::Range(0, kSectors);
  _reward = Rewards()[static_cast<size_t>(i)];
  // Owed before the turn starts; the alert later receives the same product of _reward and
  // _multiplier.
  OweThePrize(_reward * static_cast<float>(_multiplier));
  // fmod keeps the sign of its input, so a negative angle is lifted by 360 to bring z into 0..360,
  // which the formula below relies on. With rotate 5, z 48 and sector 3, by = -(1800 - (72 - 48))
  // = -1776; 48 - 1776 = -1728, which is the same position as 72 = 3 * 24.
  float z = std::fmod(wheel->transform().localRotation(), 360.0f);
  if (z < 0) z += 360;
  // About `rotate` turns clockwise, ending with sector i under the pointer.
  const float by =
      -(static_cast<float>(rotate) * 360 - (kSectorDegrees * static_cast<float>(i) - z));
  Play("bicycle_wheel");
  // Keeps the panel's controls from being used during the turn. Nothing in the spin restores this;
  // CanvasStatus(true) does at the next opening after a full close.
  if (_animation && _animation->canvas) _animation->canvas->interactable = false;
  const Ref<CSBonusWheel> self(this);
  Tween::RotateBy(wheel.get(), by, duration)
      .Ease(Ease::InOutSine)
      .IgnoreTimeScale()
      .OnComplete([self] {
        if (!self) return;
        // Back into 0..360, so the angle never grows over many spins.
        if (self->wheel) {
          Transform& t = self->wheel->transform();
          // The inner fmod can be negative, hence the added 360 and the second fmod: -1728 becomes
          // -288, then 72.
          t.localRotation(std::fmod(std::fmod(t.localRotation(), 360.0f) + 360.0f, 360.0f));
        }
        if (CSSoundManager::instance) CSSoundManager::instance->Stop("bicycle_wheel");
        Play("spin_stop");
        Tween::DelayedCall(self->gameObject(), 0.5f, [self] {
          if (!self) return;
          self->_spinning = false;
          if (self->alert)
            self->alert->Appear(self->_reward * static_cast<float>(self->_multiplier), nullptr);
        }).IgnoreTimeScale();
      });
}

// From the draw on, the prize is owed and the next wait runs, in one save: a kill
// while the wheel turns or its alert is open pays it at the next start, and the
// wheel is not offered again before its time.
void CSBonusWheel::OweThePrize(float prize) {
  auto* timers = CSTimerManager::instance;
  auto* settings = CSGameSettings::instance;
  // Without the timers, the settings or the alert no debt is recorded, yet the spin itself goes
  // on.
  if (!timers || !settings || !alert) return;
  const auto timer = timers->CreateWheelTimer(kWaitHours);
  if (!timer) return;
  const CSTimerData started = CSTimerManager::Record(*timer);
  // The alert and the debt must carry the same key, derived from this timer's record, so that both
  // name the same prize.
  alert->key = CSLedger::TimerKey(started);
  alert->owed = true;
  settings->ledger.Owe({CSCoinReason::Reward, alert->key, prize,
                        [settings, started] { settings->data.timers[started.key] = started; }});
}

void CSBonusWheel::Disappear() {
  if (CSTimerManager::instance) CSTimerManager::instance->CreateWheelTimer(kWaitHours);
  if (_animation) _animation->Disappear();
}

// --- the lobby's wheel button

void CSLobbyWheel::OnEnable() {
  const Ref<CSLobbyWheel> self(this);
  if (!_created)
    _created = CSTimerManager::TimerCreatedEvent.Add([self](CSTimer*, const std::string& key) {
      // Other timers raise this event too, so the key is checked. A successful subscription is
      // taken to mean a wait is running, which turns the button off.
      if (!self || key != CSTimerManager::kWheelKey || !CSTimerManager::instance) return;
      self->enable(!CSTimerManager::instance->SubsricbeToWheelTimer(self.get()));
    });
}

void CSLobbyWheel::Start() {
  _button = Ref<Button>(gameObject()->GetComponent<Button>());
  auto* timers = CSTimerManager::instance;
  // Calls SetEnable directly rather than enable(), which would skip an unchanged value: _enable
  // starts true, and the scene objects still have to be put in that state.
  SetEnable(!(timers && timers->SubsricbeToWheelTimer(this)));
}

void CSLobbyWheel::OnDisable() {
  if (_enable) SetEnable(false);
  if (CSTimerManager::instance) CSTimerManager::instance->UnsubsricbeFromWheelTimer(this);
  CSTimerManager::TimerCreatedEvent.Remove(_created);
}

void CSLobbyWheel::SetEnable(bool value) {
  _enable = value;
  if (spinIt) {
    // The endless pulse is stopped first so that repeated calls do not stack tweens, and the scale
    // is reset because a stopped tween can leave it anywhere between 1 and 1.25.
    Tween::KillAll(spinIt.get());
    spinIt->transform().localScale({1, 1, 1});
    spinIt->SetActive(value);
    if (value)
      Tween::Scale(spinIt.get(), 1.25f, 1.0f)
          .Ease(Ease::InOutSine)
          .Loops(-1, LoopType::Yoyo)
          .Idle();
  }
  if (_button) _button->interactable(value);
  if (timerBoard) timerBoard->SetActive(!value);
  if (timerLabel) timerLabel->gameObject()->SetActive(!value);
}

void CSLobbyWheel::TimerTick(CSTimer*, double seconds) {
  if (timerLabel)
    timerLabel->text(CSUtilities::TimeFormat(
        static_cast<float>(seconds),
        CSTimeProperty::Hour | CSTimeProperty::Minutes | CSTimeProperty::Seconds));
}

void CSLobbyWheel::TimerStop(CSTimer* timer, double) {
  // The finished timer is destroyed before the button is offered again.
  if (CSTimerManager::instance) CSTimerManager::instance->DestroyTimer(timer);
  if (!_enable) SetEnable(true);
}

}  // namespace slots
