#pragma once
// What the art manifest says of a sprite beyond its size: a symbol's name for
// the paytable, a pay-line marker's colour. Read once; an unreadable manifest
// gives empty answers (the screens then fall back to plain colours and no names).
#include <optional>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace slots {

struct ArtManifest {
  // "Red seven" for "classic_seven/seven_red"; empty when the manifest has none.
  static std::string Label(std::string_view sprite);
  // The "#rrggbb" colour of a line marker.
  static std::optional<Color> LineColor(std::string_view sprite);
};

}  // namespace slots
