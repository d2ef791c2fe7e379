#include "ui/CSSliderGroup.h"

#include "platform/ui/Slider.h"

namespace slots {

void CSSliderGroup::Start() {
  for (const Ref<Slider>& s : sliders) {
    if (!s) {
      _handles.emplace_back();
      continue;
    }
    _handles.push_back(s->onValueChanged.Add(this, [ref = s](CSSliderGroup& g) {
      if (ref) g.Changed(ref.get());
    }));
  }
}

void CSSliderGroup::OnDestroy() {
  for (size_t i = 0; i < _handles.size() && i < sliders.size(); ++i)
    if (sliders[i]) sliders[i]->onValueChanged.Remove(_handles[i]);
  _handles.clear();
}

// As the group always did: each later entry is moved by the change and then
// the remembered value is the changed slider's, so only the second one moves.
void CSSliderGroup::Changed(Slider* s) {
  // Moving a linked slider reports a change too; that one is not passed on.
  if (_changing) return;
  _changing = true;
  for (size_t i = 1; i < sliders.size(); ++i) {
    if (!sliders[i]) continue;
    const float change = s->normalizedValue() - startValue;
    sliders[i]->normalizedValue(sliders[i]->normalizedValue() - change);
    startValue = s->normalizedValue();
  }
  _changing = false;
}

}  // namespace slots
