/*
 * Keeps the global list of sorting layers and resolves each canvas's place in it. A canvas stores
 * its layer by name and looks the index up on every call, so a later Define also takes effect on
 * existing canvases.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <set>

#include "platform/GameObject.h"
#include "platform/Log.h"

namespace slots {
namespace {

std::vector<std::string>& layers() {
  static std::vector<std::string> l{"Default", "Top"};
  return l;
}

}  // namespace

void SortingLayer::Define(std::vector<std::string> names) {
  // Guarantees that the fallback in sortingLayerIndex finds an index; a missing "Default" becomes
  // the lowest layer.
  if (std::find(names.begin(), names.end(), "Default") == names.end())
    names.insert(names.begin(), "Default");
  layers() = std::move(names);
}

const std::vector<std::string>& SortingLayer::names() {
  return layers();
}

int SortingLayer::IndexOf(std::string_view name) {
  const auto& l = layers();
  auto it = std::find(l.begin(), l.end(), name);
  return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

void Canvas::sortingLayerName(std::string name) {
  if (SortingLayer::IndexOf(name) < 0) {
    static std::set<std::string> reported;
    if (reported.insert(name).second) Debug::LogWarning("unknown sorting layer " + name);
  }
  _layer = std::move(name);
}

int Canvas::sortingLayerIndex() const {
  const int i = SortingLayer::IndexOf(_layer);
  return i < 0 ? SortingLayer::IndexOf("Default") : i;
}

bool Canvas::isSortingRoot() const {
  if (overrideSorting) return true;
  // A disabled canvas above does not count, so the search goes on past it.
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

}  // namespace slots
