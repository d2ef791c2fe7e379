#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the
// track. The fill image's fillAmount and the handle's place follow the value.
#include "platform/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

namespace slots {

class Slider : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue() const { return _min; }
  float maxValue() const { return _max; }
  void minValue(float v);
  void maxValue(float v);
  bool wholeNumbers() const { return _whole; }
  void wholeNumbers(bool v);
  Direction direction = Direction::LeftToRight;

  float value() const { return _value; }
  // Clamped (and rounded for whole numbers); raises onValueChanged when it changes.
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0..1 along the range.
  float normalizedValue() const;
  void normalizedValue(float t);
  Event<float> onValueChanged;

  Ref<Image> fillImage;    // its fillAmount follows the value
  Ref<GameObject> handle;  // moved along the track

  bool isDragging() const { return _dragging; }

 protected:
  bool handlesDrag() const override { return true; }
  void OnEnable() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 worldPoint);
  void UpdateVisuals();
  float _min = 0, _max = 1, _value = 0;
  bool _whole = false;
  bool _dragging = false;
};

}  // namespace slots
