#pragma once
// The frame time for development: a dark blue line in the top-left corner over
// everything, "16.7 ms (60 fps)", smoothed over the last frames. Shown from the
// start with `slots --fps`; F3 (script: `key f3`) shows and hides it.
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"

namespace slots {

class Label;

class CSFPSDisplay : public Component {
 public:
  static constexpr const char* kKey = "f3";
  static constexpr int kSortingOrder = 32700;
  // Whether a newly made display starts shown (the command-line option).
  inline static bool showAtStart = false;

  float deltaTime() const { return _deltaTime; }
  bool shown() const { return _shown; }
  void shown(bool value);
  const std::string& text() const;

  // "{0:0.0} ms ({1:0.} fps)" of a smoothed frame time in seconds.
  static std::string Format(float seconds);
  // A kept root canvas with the display on it.
  static CSFPSDisplay* Create();

 protected:
  void Awake() override;
  void Update() override;

 private:
  float _deltaTime = 0;
  bool _shown = false;
  Ref<Label> _label;
};

}  // namespace slots
