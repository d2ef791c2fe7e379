#pragma once
// An on/off switch. A click flips it; in a group, switching one on switches the
// others off, and a group that does not allow switching off keeps one on.
#include <vector>

#include "platform/Event.h"
#include "platform/ui/Selectable.h"

namespace slots {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);
  void NotifyOn(Toggle* t, bool notify);
  std::vector<Ref<Toggle>> _toggles;
};

class Toggle : public Selectable {
 public:
  ~Toggle() override;

  bool isOn() const { return _isOn; }
  // Raises onValueChanged when the value changes.
  void isOn(bool v) { Set(v, true); }
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  Event<bool> onValueChanged;

  // The check mark: drawn only while on.
  Ref<Graphic> graphic;

  ToggleGroup* group() const { return _group.get(); }
  void group(ToggleGroup* g);

 protected:
  void OnEnable() override;
  void OnPointerClick(const PointerEvent&) override;

 private:
  void Set(bool v, bool notify);
  void ShowGraphic();
  bool _isOn = false;
  Ref<ToggleGroup> _group;
};

}  // namespace slots
