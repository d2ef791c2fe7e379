#pragma once
// Draws a World through a Painter: the UI in its one drawing order (canvases by
// sorting layer and order, then the hierarchy), opacity groups, masks, and the
// particle systems on top of their canvas.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Assets.h"
#include "platform/Math.h"

namespace slots {

class Painter;
class World;
class Image;
class Label;
class RichLabel;
class Graphic;
class ParticleSystem;
struct UIDrawItem;

class SceneRenderer {
 public:
  explicit SceneRenderer(Painter& painter) : _painter(painter) {}

  // The whole frame, cleared first, for a window of w x h pixels.
  void Draw(World& world, int pixelWidth, int pixelHeight);
  // The same with the draw order already collected, after the window's size
  // was given to the pointer input.
  void Draw(World& world, int pixelWidth, int pixelHeight, const std::vector<UIDrawItem>& items);

  Color background = Color::Rgb(16, 14, 28);

 private:
  void DrawGraphic(const UIDrawItem& item);
  void DrawImage(const Image& image, float alpha);
  void DrawShine(const Image& image, const Affine2& toCanvas, Vec2 lo, Vec2 hi, float alpha);
  void DrawLabel(const Label& label, float alpha);
  void DrawRichLabel(const RichLabel& label, float alpha);
  void DrawParticles(const ParticleSystem& ps);
  const std::vector<std::string>& Lines(const std::string& text, int px, bool bold, bool wrap,
                                        float widthPx);

  Painter& _painter;
  struct Layout {
    std::vector<std::string> lines;
    int64_t lastUsed;
  };
  std::unordered_map<std::string, Layout> _layouts;

  // Rich text laid out in window pixels: lines of styled pieces and sprites.
  struct RichPiece {
    bool isSprite = false;
    std::string text;
    Sprite sprite;
    int px = 0;
    bool bold = false, italic = false, hasColor = false;
    Color color;
    int x = 0, width = 0;
  };
  struct RichLine {
    std::vector<RichPiece> pieces;
    int width = 0, height = 0, ascent = 0;
  };
  struct RichLayout {
    std::vector<RichLine> lines;
    int height = 0;
    int64_t lastUsed = 0;
  };
  const RichLayout& LayOut(const RichLabel& label, float pxPerUnit, float widthPx);
  std::unordered_map<std::string, RichLayout> _richLayouts;
};

// Splits text into lines at newlines and, when `measure` is given, at spaces
// so that no line is wider than `width` (a single long word stays whole).
template <class Measure>
std::vector<std::string> WrapText(const std::string& text, float width, bool wrap,
                                  Measure&& measure) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    const std::string para = text.substr(start, nl - start);
    if (!wrap || para.empty() || measure(para) <= width) {
      lines.push_back(para);
    } else {
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        if (sp == std::string::npos) sp = para.size();
        const std::string word = para.substr(i, sp - i);
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure(candidate) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        i = sp + 1;
      }
      lines.push_back(line);
    }
    start = nl + 1;
  }
  return lines;
}

}  // namespace slots
