#pragma once
// The pay-line picture over the reels. The win presentation shows a line by
// putting the line's picture (its numbered marker) on the "Line" image and
// fading that image; this component, on the same object, draws the line itself
// instead: a band through the centres of the line's cells with the marker at both
// ends, in the marker's colour, following the image's opacity.
#include <string>
#include <vector>

#include "engine/CSLine.h"
#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace slots {

class GameObject;
class Image;

class CSLinePicture : public Component {
 public:
  struct Drawn {
    CSLine line;
    Color color;
  };
  // The lines it may be asked for, each with its colour; `tile` is one cell's size
  // in this object's units, whose rectangle starts at the reels' bottom-left corner.
  void Setup(std::vector<Drawn> lines, Vec2 tile);

  float thickness = 16;
  float outline = 5;
  float markerSize = 64;

  // The number of the line drawn now, 0 for none.
  int shownNumber() const {
    return _shown >= 0 ? _lines[static_cast<size_t>(_shown)].line.number : 0;
  }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Show(int index);
  void Segment(GameObject* parent, Vec2 from, Vec2 to, float width, Color color);

  std::vector<Drawn> _lines;
  Vec2 _tile{240, 240};
  Ref<Image> _image;
  Sprite _blank;  // made in code with no file: the image itself draws nothing
  std::vector<Ref<GameObject>> _pictures;  // one per line, built on first use
  std::vector<std::vector<Ref<Image>>> _parts;
  int _shown = -1;
};

}  // namespace slots
