#pragma once
// A loading bar: the fill slides in from the left and a label reads the
// percentage ("42.5%").
//
// The scene sets: bar (the sliding fill, at its home position when full) and
// text (may be unset).
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace slots {

class Label;

class CSLFProgressBar : public Component {
 public:
  Ref<GameObject> bar;
  Ref<Label> text;

  float value() const { return _value; }
  // Clamped to 0..1.
  void value(float v);

  static std::string PercentText(float value);

 private:
  float _value = 0;
};

}  // namespace slots
