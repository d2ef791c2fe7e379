/*
 * Fills the store's section for a player whose balance cannot pay for a spin. Show picks a lower
 * bet step from the panel and balance it is given, makes room on the board and writes the strip of
 * free coin sources; Update then rewrites the strip about once a second until Hide. The step is
 * chosen once, in Show, and OnBet works from that stored value, so OnBet does nothing before a
 * Show that found one.
 */
#include "store/CSOutOfCoins.h"

#include <cmath>

#include "core/CSGameSettings.h"
#include "core/CSTime.h"
#include "core/CSTimer.h"
#include "core/CSTimerManager.h"
#include "core/CSUtilities.h"
#include "online/CSAdMobManager.h"
#include "online/CSGameLimitVideoAd.h"
#include "panels/CSBottomPanel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichLabel.h"

namespace slots {

namespace {

constexpr CSTimeProperty kClock =
    CSTimeProperty::Hour | CSTimeProperty::Minutes | CSTimeProperty::Seconds;

// Seconds left on a running timer, or 0 when there is none or it has ended.
double Left(const char* key) {
  // FreeCoinsText takes 0 as no wait, so a missing manager reads the same as a countdown that has
  // ended.
  if (!CSTimerManager::instance) return 0;
  const CSTimer* t = CSTimerManager::instance->TimerForKey(key);
  return t ? std::max(0.0, t->DeltaNow().TotalSeconds()) : 0;
}

std::string In(double seconds) {
  return "in " + CSUtilities::TimeFormat(static_cast<float>(seconds), kClock);
}

}  // namespace

void CSOutOfCoins::Awake() {
  gameObject()->SetActive(false);
}

// Walks down from the step just under the panel's, so the first step that fits is the highest.
// With minBet 50, current step 5 and balance 170, step 4 costs 200 and step 3 costs 150, giving 3.
// A panel already at step 1 gives 0.
int32_t CSOutOfCoins::AffordableStep(const CSBottomPanel& bottom, float balance) {
  for (int32_t step = bottom.currentStep() - 1; step >= 1; --step)
    if (static_cast<float>(bottom.minBet) * static_cast<float>(step) <= balance) return step;
  return 0;
}

std::string CSOutOfCoins::FreeCoinsText() {
  std::string out = "FREE COINS:  ";
  const double present = Left(CSTimerManager::kPresentKey);
  out += present > 0 ? "Present " + In(present) : std::string("Present ready in the lobby");
  const double wheel = Left(CSTimerManager::kWheelKey);
  out += "  |  ";
  out += wheel > 0 ? "Wheel " + In(wheel) : std::string("Wheel ready in the lobby");
  out += "\n";  // two lines: one runs wider than the board
  const double video = Left(CSGameLimitVideoAd::kKey);
  if (video > 0)
    out += "Video " + In(video);
  else if (!CSAdMobManager::instance || !CSAdMobManager::instance->AdReady())
    out += "Video loading, try again in a minute";
  else
    out += "Video ready: watch it above";
  out += "  |  ";
  if (const CSGameSettings* s = CSGameSettings::instance) {
    if (s->AvalibleDailyReward()) {
      out += "Daily card ready in the lobby";
    } else {
      // The next install day begins 24 h after the last whole day since installing.
      const DateTime next =
          s->data.installDate + TimeSpan::FromHours(24.0 * (s->data.TotalInstallDays() + 1));
      out += "Daily card " + In((next - CSTime::Now()).TotalSeconds());
    }
  }
  return out;
}

void CSOutOfCoins::Show(CSBottomPanel* bottom, float balance) {
  _bottom = Ref<CSBottomPanel>(bottom);
  _step = bottom ? AffordableStep(*bottom, balance) : 0;
  _shown = true;
  gameObject()->SetActive(true);
  if (layout) layout(true, _step > 0);
  if (title) title->text(kTitle);
  if (bet) {
    bet->gameObject()->SetActive(_step > 0);
    // A step above 0 also means bottom is not null, which the label relies on.
    if (betLabel && _step > 0)
      betLabel->text("BET <sprite=0> " + CSUtilities::FormatNumber(static_cast<float>(
                                             static_cast<int64_t>(bottom->minBet) * _step)));
  }
  if (strip) strip->text(FreeCoinsText());
  _refresh = 1;
}

void CSOutOfCoins::Hide() {
  // The layout gives room back only if Show took it, so a repeated Hide leaves the board alone.
  if (_shown && layout) layout(false, false);
  _shown = false;
  gameObject()->SetActive(false);
}

void CSOutOfCoins::Update() {
  if (!_shown || !strip) return;
  // The countdowns tick while the store is open.
  _refresh -= Time::unscaledDeltaTime();
  if (_refresh > 0) return;
  _refresh = 1;
  strip->text(FreeCoinsText());
}

void CSOutOfCoins::OnBet() {
  if (!_bottom || _step <= 0) return;
  // The panel takes a difference, not a step: going from 5 to 3 passes -2.
  _bottom->OnChangeMultipiler(_step - _bottom->currentStep());
  Debug::Log("bet lowered to " + std::to_string(_bottom->totalBet()) + " from the store");
  if (chosen) chosen();
}

}  // namespace slots
