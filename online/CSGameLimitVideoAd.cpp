/*
 * Keeps a toggle and its label in step with the timer named by key: locked with a countdown while
 * it runs, pressable and reading kFree otherwise. OnEnable looks for a running timer and listens
 * for one created later. Ticks repaint the label, and the stop destroys the timer and unlocks the
 * toggle.
 */
#include "online/CSGameLimitVideoAd.h"

#include "core/CSTimer.h"
#include "core/CSTimerManager.h"
#include "core/CSUtilities.h"
#include "platform/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toggle.h"

namespace slots {
namespace {

constexpr CSTimeProperty kHms =
    CSTimeProperty::Hour | CSTimeProperty::Minutes | CSTimeProperty::Seconds;

}  // namespace

void CSGameLimitVideoAd::Awake() {
  _selectable = gameObject()->GetComponent<Toggle>();
  // Starts as locked looks, so a lock found at once needs no change to show.
  if (_selectable) _selectable->interactable(false);
  ShowLocked(static_cast<double>(hours) * 3600.0);
}

void CSGameLimitVideoAd::ShowLocked(double seconds) {
  if (label) label->text(CSUtilities::TimeFormat(static_cast<float>(seconds), kHms));
}

void CSGameLimitVideoAd::SetEnable(bool value) {
  // _enable starts false, so a lock found by the first OnEnable changes nothing here and the looks
  // set in Awake stay.
  if (value == _enable) return;
  _enable = value;
  if (_selectable) _selectable->interactable(value);
  if (value) {
    if (label) label->text(kFree);
  } else {
    // Shows the full length, 4 hours as 14400 seconds, until a tick brings the real remainder.
    ShowLocked(static_cast<double>(hours) * 3600.0);
  }
}

bool CSGameLimitVideoAd::Subscribe() {
  return CSTimerManager::instance && CSTimerManager::instance->SubsricbeToTimer(this, key);
}

void CSGameLimitVideoAd::OnEnable() {
  SetEnable(!Subscribe());
  _created = CSTimerManager::TimerCreatedEvent.Add([this](CSTimer*, const std::string& k) {
    // The event is shared by all timers, so other keys are skipped.
    if (k != key) return;
    SetEnable(!Subscribe());
  });
}

void CSGameLimitVideoAd::OnDisable() {
  SetEnable(false);
  if (CSTimerManager::instance) CSTimerManager::instance->UnsubsricbeFromTimer(this, key);
  CSTimerManager::TimerCreatedEvent.Remove(_created);
}

std::shared_ptr<CSTimer> CSGameLimitVideoAd::CreateTimer() {
  return CSTimerManager::instance ? CSTimerManager::instance->CreateTimerHour(hours, key) : nullptr;
}

void CSGameLimitVideoAd::TimerTick(CSTimer*, double seconds) {
  ShowLocked(seconds);
}

void CSGameLimitVideoAd::TimerStop(CSTimer* timer, double) {
  if (CSTimerManager::instance) CSTimerManager::instance->DestroyTimer(timer);
  SetEnable(true);
}

}  // namespace slots
