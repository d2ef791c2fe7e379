#pragma once
// Text with inline markup, parsed into runs for the renderer:
//   <sprite=0>                      the sprite at that index ("common/coin" is 0)
//   <sprite name=icon_set_4>        a sprite by name, optionally color=#rrggbb
//   <color=#rrggbb> / #rrggbbaa     until </color>
//   <size=40> or <size=150%>        until </size>
//   <b> </b>, <i> </i>
// A tag that is not understood is shown as it is written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Label.h"

namespace slots {

struct RichRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;    // Text runs
  std::string sprite;  // Sprite runs: the asset name to load
  Color color = Color::White();
  bool hasColor = false;  // false: the label's own colour
  float size = 0;         // font size in points
  bool bold = false;
  bool italic = false;
  bool operator==(const RichRun&) const = default;
};

class RichText {
 public:
  // Runs of equal style are merged. `fontSize` and `bold` are the label's own.
  static std::vector<RichRun> Parse(std::string_view markup, float fontSize, bool bold = false);
  // The text with the markup removed; each sprite reads as one object-replacement mark.
  static std::string Plain(const std::vector<RichRun>& runs);
  // Index sprites (<sprite=N>) and the folder that named sprites are looked up in.
  static void SetIndexSprites(std::vector<std::string> assetNames);
  static const std::vector<std::string>& indexSprites();
  static std::string SpriteAssetForName(std::string_view name);
  static void SetNamedSpriteFolder(std::string folder);
};

class RichLabel : public Label {
 public:
  using Label::Label;
  // Parsed on first use after a change of text, size or weight.
  const std::vector<RichRun>& runs() const;
  std::string plainText() const { return RichText::Plain(runs()); }

 private:
  mutable std::vector<RichRun> _runs;
  mutable std::string _parsedText;
  mutable int _parsedSize = -1;
  mutable bool _parsedBold = false;
};

}  // namespace slots
