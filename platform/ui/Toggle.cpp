/*
 * Implements on/off switches and the groups that make them exclusive. Changes of a toggle's value
 * go through Toggle::Set, which checks the group's keep-one-on rule, stores the value, has the
 * group switch the others off, and then updates the mark and raises the event.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace slots {

void ToggleGroup::Register(Toggle* t) {
  // Removing first prevents a double entry and also clears out references to toggles that are
  // gone.
  Unregister(t);
  _toggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
  std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

bool ToggleGroup::AnyTogglesOn() const {
  return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& r : _toggles)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool keep = allowSwitchOff;
  // Lifted for the loop, since otherwise the last toggle on would refuse to go off.
  allowSwitchOff = true;
  for (Toggle* t : ActiveToggles()) notify ? t->isOn(false) : t->SetIsOnWithoutNotify(false);
  allowSwitchOff = keep;
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
  for (Toggle* t : ActiveToggles())
    if (t != on) notify ? t->isOn(false) : t->SetIsOnWithoutNotify(false);
}

Toggle::~Toggle() {
  if (ToggleGroup* g = _group.get()) g->Unregister(this);
}

void Toggle::group(ToggleGroup* g) {
  if (ToggleGroup* old = _group.get()) old->Unregister(this);
  _group = g;
  if (g) {
    g->Register(this);
    if (_isOn) g->NotifyOn(this, false);
  }
}

void Toggle::Set(bool v, bool notify) {
  if (v == _isOn) return;
  ToggleGroup* g = _group.get();
  if (!v && g && !g->allowSwitchOff && g->ActiveToggles().size() <= 1) return;  // keep one on
  // Stored before NotifyOn so that the group counts two toggles on; with only the old one counted,
  // it would refuse to switch off.
  _isOn = v;
  if (v && g) g->NotifyOn(this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(v);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->enabled(_isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) isOn(!_isOn);
}

}  // namespace slots
