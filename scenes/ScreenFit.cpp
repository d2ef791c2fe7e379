#include "scenes/ScreenFit.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/InputField.h"

namespace slots {
namespace {

// The landscape reference, and in portrait the play's width by the height of the bars
// (two rows each) and the play between them.
constexpr Vec2 kLandscape{1920, 1080};
constexpr float kPortraitHeight = 1700;
constexpr float kMargin = 20;   // canvas units kept free at the window's sides
constexpr float kGap = 20;      // at least, between two controls of a row
constexpr float kRowPad = 16;   // between two rows of a bar
constexpr float kEdge = 0.12f;  // a bar's gold edge, of its height
// A bar's captions in portrait, where the whole bar is drawn smaller.
constexpr float kCaptionScale = 1.8f;
constexpr float kCaptionGap = 4;  // between a plate and its caption

// What a dialog or a bonus game must keep inside the window: its board (maybe one level
// down, a bonus game under its anchor), or, for a screen-sized layer with no board, all
// of it. Zero for the rest of the play.
Vec2 DialogExtent(GameObject* go) {
  const Vec2 size = go->transform().size();
  const bool layer = size.x >= 1920 && size.y >= 1080;
  if (!layer && go->childCount() != 1) return {};
  if (GameObject* b = go->Find("Board")) return b->transform().size();
  for (size_t i = 0; i < go->childCount(); ++i)
    if (GameObject* b = go->child(i)->Find("Board")) return b->transform().size();
  return layer && size.x < 4000 ? size : Vec2{};
}

}  // namespace

void ScreenFit::Awake() {
  _scaler = gameObject()->GetComponent<CanvasScaler>();
}

ScreenFit::Home ScreenFit::Remember(GameObject* go) {
  for (const Home& h : _homes)
    if (h.object.get() == go) return h;
  const Transform& t = go->transform();
  _homes.push_back({Ref<GameObject>(go), t.localPosition(), t.localScale(), t.size()});
  return _homes.back();
}

void ScreenFit::Place(GameObject* go, Vec2 position, float scale) {
  if (!go) return;
  const Home home = Remember(go);
  go->transform().localPosition({position.x, position.y, home.position.z});
  go->transform().localScale({home.scale.x * scale, home.scale.y * scale, home.scale.z});
}

void ScreenFit::Restore() {
  for (const Home& h : _homes)
    if (GameObject* go = h.object.get()) {
      go->transform().localPosition(h.position);
      go->transform().localScale(h.scale);
      go->transform().size(h.size);
    }
}

void ScreenFit::LateUpdate() {
  const PointerInput& input = PointerInput::Current();
  const auto w = static_cast<float>(input.screenWidth()),
             h = static_cast<float>(input.screenHeight());
  const PointerInput::Insets safe = input.safeArea();
  const bool portrait = h > w;
  if (_scaler) {
    _scaler->keepSafeArea = true;
    const Vec2 ref = portrait ? Vec2{playWidth, kPortraitHeight} : kLandscape;
    const float sw = std::max(w - 2 * std::max(safe.left, safe.right), w / 2);
    const float sh = std::max(h - 2 * std::max(safe.top, safe.bottom), h / 2);
    // The whole reference inside: match the height on a window wider than it.
    const float match = sw / sh > ref.x / ref.y ? 1.0f : 0.0f;
    if (!(_scaler->referenceResolution == ref) || _scaler->matchWidthOrHeight() != match) {
      _scaler->referenceResolution = ref;
      _scaler->matchWidthOrHeight(match);
      _scaler->Apply(w, h);
    }
  }
  const Vec2 size = transform().size();
  if (size.x <= 0 || size.y <= 0) return;
  const float f = _scaler && _scaler->scaleFactor() > 0 ? _scaler->scaleFactor() : 1.0f;
  const Vec2 safeMin{-size.x / 2 + safe.left / f, -size.y / 2 + safe.bottom / f};
  const Vec2 safeMax{size.x / 2 - safe.right / f, size.y / 2 - safe.top / f};
  if (_laidOut && size == _fitted && portrait == _portrait && safeMin == _safeMin &&
      safeMax == _safeMax) {
    KeepFocusAboveKeyboard(input);
    return;
  }
  Unlift();
  _laidOut = true;
  _fitted = size;
  _portrait = portrait;
  _safeMin = safeMin;
  _safeMax = safeMax;

  Restore();
  for (const Ref<GameObject>& go : landscapeOnly)
    if (go) go->SetActive(!portrait);
  for (const Ref<GameObject>& go : fullWidth)
    if (go)
      go->transform().size({std::max(size.x, portrait ? 0.0f : 1920.0f), go->transform().size().y});
  if (portrait) LayOutPortrait(size);
  for (const Pin& p : top)
    if (p.object) {
      const Vec3 at = p.object->transform().localPosition();
      const float offset = portrait ? p.object->transform().size().y / 2 : p.offset;
      p.object->transform().localPosition({at.x, _safeMax.y - offset, at.z});
    }
  for (const Pin& p : bottom)
    if (p.object) {
      const Vec3 at = p.object->transform().localPosition();
      const float offset = portrait ? p.object->transform().size().y / 2 : p.offset;
      p.object->transform().localPosition({at.x, _safeMin.y + offset, at.z});
    }
  for (const Ref<GameObject>& go : cover)
    if (go) {
      const float cw = std::max(size.x, size.y * 16 / 9), ch = std::max(size.y, size.x * 9 / 16);
      go->transform().size({cw, ch});
    }
  if (arrange) arrange(*this, portrait);
  KeepFocusAboveKeyboard(input);
}

void ScreenFit::Unlift() {
  if (GameObject* go = _lifted.get()) {
    const Vec3 at = go->transform().localPosition();
    go->transform().localPosition({at.x, at.y - _lift, at.z});
  }
  _lifted = nullptr;
  _lift = 0;
}

void ScreenFit::KeepFocusAboveKeyboard(const PointerInput& input) {
  // The child of this canvas that holds the focused field: what slides.
  GameObject* dialog = nullptr;
  const InputField* field = input.focused();
  if (field && input.keyboardHeight() > 0)
    for (GameObject* g = field->gameObject(); g && g->parent(); g = g->parent())
      if (g->parent() == gameObject()) dialog = g;
  if (dialog != _lifted.get()) Unlift();
  if (!dialog) return;
  // Where the field's foot is drawn without the lift, against the keyboard's top, a
  // little room between them; never so far that the dialog's top leaves the window.
  const Transform& t = field->transform();
  const float foot = input.CanvasToScreen(t.LocalToWorld().Apply(t.rectMin())).y;
  const float f = input.ScaleFactor() * transform().lossyScale().y;
  if (f <= 0) return;
  const float keyboardTop = static_cast<float>(input.screenHeight()) - input.keyboardHeight();
  float want = std::max(0.0f, (foot + _lift * f) - (keyboardTop - 24)) / f;
  const Transform& d = dialog->transform();
  const Vec2 extent = DialogExtent(dialog);
  const float top = d.localPosition().y - _lift + extent.y / 2 * d.localScale().y;
  want = std::min(want, std::max(0.0f, _safeMax.y - top));
  if (std::abs(want - _lift) < 0.5f) return;
  const Vec3 at = d.localPosition();
  dialog->transform().localPosition({at.x, at.y + want - _lift, at.z});
  _lifted = Ref<GameObject>(dialog);
  _lift = want;
}

void ScreenFit::LayOutPortrait(Vec2 size) {
  const float width = _safeMax.x - _safeMin.x - 2 * kMargin;
  auto isBar = [&](GameObject* go) {
    for (const Pin& p : top)
      if (p.object.get() == go) return true;
    for (const Pin& p : bottom)
      if (p.object.get() == go) return true;
    for (const Ref<GameObject>& c : cover)
      if (c.get() == go) return true;
    return false;
  };
  for (const Pin& p : top)
    if (p.object) WrapIntoRows(p.object.get(), width, false);
  for (const Pin& p : bottom)
    if (p.object) WrapIntoRows(p.object.get(), width, true);
  // Dialogs shrink to the window; their boards keep their own animations.
  for (size_t i = 0; i < gameObject()->childCount(); ++i) {
    GameObject* go = gameObject()->child(i);
    const Vec2 board = isBar(go) ? Vec2{} : DialogExtent(go);
    if (board.x <= 0 || board.y <= 0) continue;
    const Home home = Remember(go);
    const float s = std::min(
        {1.0f, width / std::max(board.x, 1.0f), (size.y - 2 * kMargin) / std::max(board.y, 1.0f)});
    go->transform().localScale({home.scale.x * s, home.scale.y * s, home.scale.z});
  }
}

void ScreenFit::WrapIntoRows(GameObject* bar, float width, bool edgeAbove) {
  struct Item {
    GameObject* go;
    float x, w, h;
    float above;  // what its caption needs above it
  };
  std::vector<Item> items;
  for (size_t i = 0; i < bar->childCount(); ++i) {
    GameObject* go = bar->child(i);
    const Home home = Remember(go);
    const float h = home.size.y * std::abs(home.scale.y);
    float above = 0;
    // A plate's caption: read on a phone only larger than landscape draws it, and
    // clear of the plate, on the bar itself rather than on its edge.
    if (GameObject* caption = go->Find("Caption")) {
      const Home c = Remember(caption);
      const float ch = c.size.y * kCaptionScale;
      Place(caption, {c.position.x, home.size.y / 2 + kCaptionGap + ch / 2}, kCaptionScale);
      above = (kCaptionGap + ch) * std::abs(home.scale.y);
    }
    items.push_back({go, home.position.x, home.size.x * std::abs(home.scale.x), h, above});
  }
  Remember(bar);
  if (items.empty()) return;
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.x < b.x; });
  // Left to right, as many as fit in each row.
  std::vector<std::vector<Item>> rows(1);
  float used = 0;
  for (const Item& it : items) {
    if (!rows.back().empty() && used + kGap + it.w > width) {
      rows.emplace_back();
      used = 0;
    }
    used += (rows.back().empty() ? 0 : kGap) + it.w;
    rows.back().push_back(it);
  }
  // Each row as tall as its tallest control and, above it, the captions it carries:
  // no room reserved for captions a row has not.
  std::vector<float> heights, lifts;
  float total = 0;
  for (const auto& row : rows) {
    float below = 0, above = 0;
    for (const Item& it : row) {
      below = std::max(below, it.h / 2);
      above = std::max(above, it.h / 2 + it.above);
    }
    heights.push_back(below + above + kRowPad);
    lifts.push_back((above - below) / 2);
    total += heights.back();
  }
  // The bar's art is stretched to its height, its gold edge with it: the rows keep off
  // the edge that faces the play (the top bar's foot, the bottom bar's head).
  const float content = total;
  total = content / (1 - kEdge);
  bar->transform().size({bar->transform().size().x, total});
  float top = edgeAbove ? total / 2 - (total - content) : total / 2;
  for (size_t r = 0; r < rows.size(); ++r) {
    float sum = 0;
    for (const Item& it : rows[r]) sum += it.w;
    const float gap = (width - sum) / static_cast<float>(rows[r].size() + 1);
    float x = -width / 2 + gap;
    const float y = top - heights[r] / 2 - lifts[r];
    for (const Item& it : rows[r]) {
      const Vec3 at = it.go->transform().localPosition();
      it.go->transform().localPosition({x + it.w / 2, y, at.z});
      x += it.w + gap;
    }
    top -= heights[r];
  }
}

}  // namespace slots
