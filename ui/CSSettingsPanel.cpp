/*
 * Shows the saved sound, music and volume on the overlay's controls, passes the player's changes
 * back to CSGameSettings, and opens and closes the overlay. Appear needs the ModalQueue's
 * admission before it refreshes the controls, switches input over and starts the animation.
 * OnClose gives up the queue place at once but clears _active only when the closing animation
 * calls back.
 */
#include "ui/CSSettingsPanel.h"

#include "core/CSGameSettings.h"
#include "lobby/ModalTransition.h"
#include "platform/Audio.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "store/CSIAPManager.h"

namespace slots {
namespace {

template <class T>
T* Under(const Ref<GameObject>& board, const char* path) {
  // Gives null for an unset board, a wrong path or a missing component alike, so callers test just
  // the result.
  GameObject* go = board ? board->Find(path) : nullptr;
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void CSSettingsPanel::Awake() {
  _background = gameObject()->GetComponent<Image>();
  _canvas = gameObject()->GetComponent<CanvasGroup>();
  if (_canvas) {
    // Set directly because _active already starts false, so active(false) would return before
    // changing anything.
    _canvas->blocksRaycasts = false;
    _canvas->interactable = false;
  }
  UpdateValues();
}

Toggle* CSSettingsPanel::soundToggle() const {
  return Under<Toggle>(board, kSoundPath);
}
Toggle* CSSettingsPanel::musicToggle() const {
  return Under<Toggle>(board, kMusicPath);
}
Slider* CSSettingsPanel::volumeSlider() const {
  return Under<Slider>(board, kVolumePath);
}

void CSSettingsPanel::UpdateValues() {
  CSGameSettings* s = CSGameSettings::instance;
  if (!s) return;
  // The slider places its handle through world space, which a board scaled to
  // nothing (closed, or just opening) would collapse: lay it out at full size.
  const Vec3 scale = board ? board->transform().localScale() : Vec3{1, 1, 1};
  if (board) board->transform().localScale({1, 1, 1});
  // Shown without a change event: the saved values stay as they are and no tap sounds.
  if (Toggle* t = soundToggle()) t->SetIsOnWithoutNotify(s->sound());
  if (Toggle* t = musicToggle()) t->SetIsOnWithoutNotify(s->music());
  if (Slider* v = volumeSlider()) v->SetValueWithoutNotify(s->volume());
  // Offered only where the store can restore: elsewhere it would do nothing.
  if (GameObject* restore = board ? board->Find("Content/Restore") : nullptr)
    restore->SetActive(CSIAPManager::instance && CSIAPManager::instance->CanRestore());
  // A closed board goes from 0 to 1 and back to 0 within this call. A return added between the two
  // scale changes would leave it at full size.
  if (board) board->transform().localScale(scale);
}

void CSSettingsPanel::active(bool value) {
  if (_active == value) return;
  _active = value;
  ModalTransition::InputState(gameObject(), _canvas.get(), value);
}

void CSSettingsPanel::Appear() {
  Ref<CSSettingsPanel> self(this);
  // When refused, nothing is shown; the callback runs Appear from the top, so the values are read
  // afresh then.
  if (!ModalQueue::Current().Admit(gameObject(), [self] {
        if (self) self->Appear();
      }))
    return;
  UpdateValues();
  if (!_active) active(true);
  ModalTransition::Open(gameObject(), _background, board.get(), 0.75f, duration, _tweens);
}

// Only plays the closing; leaving the queue and clearing _active are OnClose's part.
void CSSettingsPanel::Disappear(std::function<void()> callback) {
  ModalTransition::Close(gameObject(), _background, board.get(), duration, std::move(callback),
                         _tweens);
}

void CSSettingsPanel::OnClose() {
  ModalQueue::Current().Leave(gameObject());
  Ref<CSSettingsPanel> self(this);
  Disappear([self] {
    if (self && self->_active) self->active(false);
  });
}

void CSSettingsPanel::OnSound(bool value) {
  if (CSGameSettings::instance) CSGameSettings::instance->sound(value);
}

void CSSettingsPanel::OnMusic(bool value) {
  if (CSGameSettings::instance) CSGameSettings::instance->music(value);
}

void CSSettingsPanel::OnVolume(float value) {
  if (CSGameSettings::instance) CSGameSettings::instance->volume(value);
  // Applied to the listener as well as saved, so the change is heard while dragging. UpdateValues
  // sets the slider without notifying and so does not come through here.
  AudioListener::volume(value);
}

void CSSettingsPanel::OnRestore() {
  if (CSIAPManager::instance) CSIAPManager::instance->RestorePurchases();
}

}  // namespace slots
