/*
 * Keeps a chosen index within a list of options and builds the pop-up for changing it. A click on
 * the control toggles the pop-up, which is created afresh on each opening and destroyed on
 * closing. A click on a row goes through Pick, which closes the list and then sets the value; a
 * click on the blocker only closes it. The two object references, _list and _blocker, are the
 * whole open state, and Hide clears both.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"

namespace slots {

void Dropdown::ClearOptions() {
  options.clear();
  // Reset directly rather than through Set, so onValueChanged is not raised here.
  _value = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because
  // std::clamp needs its upper bound not to be below the lower one.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  // Choosing the current value again raises no event, so picking the row already chosen just
  // closes the list.
  if (v == _value) return;
  _value = v;
  RefreshShownValue();
  if (notify) onValueChanged.Invoke(v);
}

void Dropdown::RefreshShownValue() {
  // The options vector is public and may have shrunk since _value was set, so the index is checked
  // again; past the end, the caption is blanked and the picture switched off.
  const OptionData* o = _value < static_cast<int>(options.size()) ? &options[_value] : nullptr;
  if (Label* l = captionText.get()) l->text(o ? o->text : "");
  if (Image* i = captionImage.get()) {
    i->sprite(o ? o->image : nullptr);
    i->enabled(o && o->image);
  }
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (isExpanded() || !IsInteractable() || options.empty()) return;
  GameObject* self = gameObject();
  const Transform& t = transform();
  const float width = t.rectMax().x - t.rectMin().x;
  const float centreX = (t.rectMin().x + t.rectMax().x) / 2;
  const int sortingLayerOf = [&] {
    Canvas* c = self->GetComponentInParent<Canvas>();
    return c ? c->sortingLayerIndex() : 0;
  }();
  const std::string& layerName = SortingLayer::names()[sortingLayerOf];

  // The blocker sits under the topmost canvas so it covers the whole screen.
  GameObject* root = self->root();
  GameObject* blocker = GameObject::Create("Blocker", root);
  auto* blockCanvas = blocker->AddComponent<Canvas>();
  blockCanvas->overrideSorting = true;
  blockCanvas->sortingLayerName(layerName);
  // One below the list in the same layer: the list's rows get the pointer first, and the blocker
  // takes clicks that miss them.
  blockCanvas->sortingOrder = listSortingOrder - 1;
  blocker->transform().size({100000, 100000});
  blocker->transform().position({0, 0, 0});
  blocker->AddComponent<Image>()->color(Color::Clear());
  blocker->AddComponent<Button>()->onClick.Add([this] { Hide(); });
  _blocker = blocker;

  GameObject* list = GameObject::Create("Dropdown List", self);
  auto* listCanvas = list->AddComponent<Canvas>();
  listCanvas->overrideSorting = true;
  listCanvas->sortingLayerName(layerName);
  listCanvas->sortingOrder = listSortingOrder;
  const bool scrolls = maxVisibleItems > 0 && static_cast<int>(options.size()) > maxVisibleItems;
  const float height =
      itemHeight * static_cast<float>(scrolls ? maxVisibleItems : static_cast<int>(options.size()));
  list->transform().pivot({0.5f, 1});
  list->transform().size({width, height});
  list->transform().localPosition({centreX, t.rectMin().y});
  auto* back = list->AddComponent<Image>(itemSprite);
  back->color(itemColor);
  for (size_t i = 0; i < options.size(); ++i) {
    GameObject* item = GameObject::Create("Item " + std::to_string(i), list);
    item->transform().pivot({0.5f, 1});
    item->transform().size({width, itemHeight});
    // Rows hang from their top edge, measured down from the list's top: at a height of 64, row 2
    // sits at -128.
    item->transform().localPosition({0, -itemHeight * static_cast<float>(i)});
    auto* img = item->AddComponent<Image>(itemSprite);
    img->color(itemColor);
    item->AddComponent<DropdownItem>(this, static_cast<int>(i));
    GameObject* caption = GameObject::Create("Label", item);
    caption->transform().size({width - 20, itemHeight});
    caption->transform().localPosition({0, -itemHeight / 2});
    auto* label = caption->AddComponent<Label>(options[i].text);
    label->fontSize = itemFontSize;
    label->color(itemTextColor);
    label->alignment = TextAnchor::MiddleLeft;
    label->bold = static_cast<int>(i) == _value;
    // The pointer skips the text and lands on the row's image behind it.
    label->raycastTarget = false;
  }
  if (scrolls) {
    // Rows past the window are cut off, for the eye and the pointer.
    list->AddComponent<RectMask>();
    auto* column = list->AddComponent<ScrollView>();
    column->viewport = Ref<GameObject>(list);
    // Runs after the rows are built, while they are the list's only children; captions move along
    // as children of their rows.
    for (size_t i = 0; i < list->childCount(); ++i)
      column->content.push_back(Ref<GameObject>(list->child(i)));
    column->contentHeight = itemHeight * static_cast<float>(options.size());
    column->Arrange();
    // The chosen row in the middle of the window.
    column->ScrollTo(itemHeight *
                     (static_cast<float>(_value) - static_cast<float>(maxVisibleItems) / 2 + 0.5f));
  }
  _list = list;
  onShowList.Invoke(*list);
}

void Dropdown::Hide() {
  // Switched off now, freed at the end of the frame: this may run inside the blocker's click.
  for (Ref<GameObject>* r : {&_list, &_blocker}) {
    if (GameObject* go = r->get()) {
      go->SetActive(false);
      GameObject::Destroy(go);
    }
    *r = nullptr;
  }
}

void Dropdown::OnDisable() {
  // The blocker is created under the root object, so it could outlast a disabled drop-down and go
  // on covering the screen.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::Pick(int index) {
  // Closed before the value changes, so listeners of onValueChanged find the list already gone and
  // may open it again.
  Hide();
  value(index);
}

void DropdownItem::OnPointerClick(const PointerEvent&) {
  if (Dropdown* d = _owner.get(); d && IsInteractable()) d->Pick(_index);
}

}  // namespace slots
