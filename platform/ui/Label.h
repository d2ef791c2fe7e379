#pragma once
// Plain text.
#include <string>

#include "platform/ui/Graphic.h"

namespace slots {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Label : public Graphic {
 public:
  Label() = default;
  explicit Label(std::string text) : _text(std::move(text)) {}

  const std::string& text() const { return _text; }
  void text(std::string v) { _text = std::move(v); }

  int fontSize = 32;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;  // off: one line that may run past the rectangle
  bool bold = false;
  std::string font;  // empty: the game's default face

 private:
  std::string _text;
};

}  // namespace slots
