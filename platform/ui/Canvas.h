#pragma once
// The root of a UI tree. Root canvases are drawn by sorting layer, then by
// sorting order; a nested canvas joins its parent's drawing unless it
// overrides sorting, as an opened drop-down list does to sit above everything.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace slots {

class SortingLayer {
 public:
  // Drawing order of the layers, lowest first. "Default" is always there.
  static void Define(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // -1 for a name that is not defined.
  static int IndexOf(std::string_view name);
};

class Canvas : public Component {
 public:
  const std::string& sortingLayerName() const { return _layer; }
  // An unknown layer name is kept but sorts as "Default" (and is logged once).
  void sortingLayerName(std::string name);
  int sortingLayerIndex() const;
  int sortingOrder = 0;
  bool overrideSorting = false;

  // Draws on its own: a root canvas, or a nested one that overrides sorting.
  bool isSortingRoot() const;

 private:
  std::string _layer = "Default";
};

}  // namespace slots
