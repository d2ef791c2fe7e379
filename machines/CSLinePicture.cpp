/*
 * Replaces a line's sprite, when one appears on this object's image, with a drawing of the line
 * built from child images. Setup supplies the lines; LateUpdate then matches the sprite's name,
 * blanks the image and calls Show, which builds a picture once and afterwards only toggles it.
 * _lines, _pictures and _parts share one index, and _shown holds the current one or -1.
 */
#include "machines/CSLinePicture.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace slots {

void CSLinePicture::Awake() {
  _image = Ref<Image>(gameObject()->GetComponent<Image>());
  _blank = Assets::RegisterSprite("line_picture_blank", 1, 1);
}

void CSLinePicture::Setup(std::vector<Drawn> lines, Vec2 tile) {
  for (auto& p : _pictures)
    if (p) GameObject::Destroy(p.get());
  _lines = std::move(lines);
  _tile = tile;
  _pictures.assign(_lines.size(), Ref<GameObject>());
  _parts.assign(_lines.size(), {});
  _shown = -1;
}

void CSLinePicture::Segment(GameObject* parent, Vec2 from, Vec2 to, float width, Color color) {
  GameObject* go = GameObject::Create("Segment", parent);
  const Vec2 d = to - from;
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  go->transform().localPosition({(from.x + to.x) / 2, (from.y + to.y) / 2, 0});
  // Ends overlap by the band's width so the joints show no gap.
  go->transform().size({length + width, width});
  // From (120, 120) to (360, 360) the centre is (240, 240), the length about 339 and the angle 45
  // degrees.
  go->transform().localRotation(std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
  auto* image = go->AddComponent<Image>();
  image->color(color);
  image->raycastTarget = false;
}

void CSLinePicture::Show(int index) {
  for (size_t i = 0; i < _pictures.size(); ++i)
    if (_pictures[i]) _pictures[i]->SetActive(static_cast<int>(i) == index);
  _shown = index;
  if (index < 0 || _pictures[static_cast<size_t>(index)]) return;

  const Drawn& d = _lines[static_cast<size_t>(index)];
  GameObject* picture = GameObject::Create("Line " + std::to_string(d.line.number), gameObject());
  picture->transform().pivot({0, 0});
  picture->transform().size(gameObject()->transform().size());
  std::vector<Vec2> points;
  // Centres of the cells: with a tile of 240, column 2, row 1 gives (600, 360).
  for (const CSCell& c : d.line.line)
    points.push_back({_tile.x * (static_cast<float>(c.column) + 0.5f),
                      _tile.y * (static_cast<float>(c.row) + 0.5f)});
  if (points.empty()) return;
  // Out towards the reels' edges, where the markers sit inside the window.
  const float inset = markerSize / 2 + 4;
  // With a marker of 64 the inset is 36, so the band begins at x = 36, level with the first cell's
  // centre.
  points.insert(points.begin(), {inset, points.front().y});
  points.push_back({_tile.x * kGridColumns - inset, points.back().y});

  const Color dark{d.color.r * 0.35f, d.color.g * 0.35f, d.color.b * 0.35f, 1};
  // All dark segments go in before the coloured ones, so no dark joint crosses the colour: 26 wide
  // under 16 leaves an edge of 5 on each side.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    Segment(picture, points[i], points[i + 1], thickness + 2 * outline, dark);
  for (size_t i = 0; i + 1 < points.size(); ++i)
    Segment(picture, points[i], points[i + 1], thickness, d.color);
  for (const Vec2 end : {points.front(), points.back()}) {
    GameObject* marker = GameObject::Create("Marker", picture);
    marker->transform().localPosition({end.x, end.y, 0});
    auto* image = marker->AddComponent<Image>(Assets::LoadSprite(d.line.sprite));
    image->raycastTarget = false;
    marker->transform().size({markerSize, markerSize});
  }
  _pictures[static_cast<size_t>(index)] = Ref<GameObject>(picture);
  for (Image* part : picture->GetComponentsInChildren<Image>(true))
    _parts[static_cast<size_t>(index)].push_back(Ref<Image>(part));
}

void CSLinePicture::LateUpdate() {
  if (!_image) return;
  const Sprite& sprite = _image->sprite();
  if (sprite && sprite != _blank) {
    // The presentation asked for a line's picture: draw that line instead.
    int found = -1;
    for (size_t i = 0; i < _lines.size(); ++i)
      if (_lines[i].line.sprite == sprite->name) found = static_cast<int>(i);
    if (found >= 0) {
      // Putting the blank back makes the swap run once per request; a sprite that matches no line
      // stays on the image and the drawn line is unchanged.
      _image->sprite(_blank);
      Show(found);
    }
  }
  if (_shown < 0) return;
  // Only the alpha is copied, so band, outline and markers fade together and keep their colours.
  const float alpha = _image->color().a;
  for (const Ref<Image>& part : _parts[static_cast<size_t>(_shown)]) {
    if (!part) continue;
    Color c = part->color();
    c.a = alpha;
    part->color(c);
  }
}

}  // namespace slots
