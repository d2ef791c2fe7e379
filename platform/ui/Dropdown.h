#pragma once
// A drop-down choice. A click opens the list: a "Dropdown List" child with its
// own canvas sorted above everything, one "Item <n>" per option (a scrolling
// column past maxVisibleItems), and a full-screen "Blocker" behind it that
// closes the list when pressed.
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/Selectable.h"

namespace slots {

class Canvas;
class Image;

class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    Sprite image;
  };

  std::vector<OptionData> options;
  void ClearOptions();
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<OptionData>& more);

  // The chosen option, clamped to the options (0 when there are none).
  int value() const { return _value; }
  void value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  Event<int> onValueChanged;

  // Show the chosen option's caption (and picture).
  Ref<Label> captionText;
  Ref<Image> captionImage;
  void RefreshShownValue();

  // The open list's look.
  float itemHeight = 64;
  int itemFontSize = 32;
  Color itemColor = Color::White();
  Color itemTextColor = Color::Rgb(50, 50, 50);
  Sprite itemSprite;
  int listSortingOrder = 30000;
  // More options than this (when above 0) show that many rows at a time, in a
  // column dragged up and down, opened at the chosen one.
  int maxVisibleItems = 0;
  // Raised with the list's object when it has been built (to restyle it or move its canvas).
  Event<GameObject&> onShowList;

  bool isExpanded() const { return static_cast<bool>(_list); }
  GameObject* list() const { return _list.get(); }
  void Show();
  void Hide();

 protected:
  void OnPointerClick(const PointerEvent&) override;
  void OnDisable() override;

 private:
  friend class DropdownItem;
  void Set(int v, bool notify);
  void Pick(int index);
  int _value = 0;
  Ref<GameObject> _list;
  Ref<GameObject> _blocker;
};

// One row of an open list.
class DropdownItem : public Selectable {
 public:
  DropdownItem(Dropdown* owner, int index) : _owner(owner), _index(index) {}
  int index() const { return _index; }

 protected:
  void OnPointerClick(const PointerEvent&) override;

 private:
  Ref<Dropdown> _owner;
  int _index;
};

}  // namespace slots
