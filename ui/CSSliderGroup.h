#pragma once
// Links sliders: a change of one moves the second slider of the list the
// opposite way by as much as the changed one moved since the last change.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Object.h"

namespace slots {

class Slider;

class CSSliderGroup : public Component {
 public:
  std::vector<Ref<Slider>> sliders;
  float startValue = 0;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Changed(Slider* s);
  std::vector<EventHandle> _handles;
  bool _changing = false;
};

}  // namespace slots
