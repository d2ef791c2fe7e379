#pragma once
// Small builders for the scenes: an object at a place and size, a picture, a
// label, a button, the canvas. What a scene designer would drag into place.
#include <string>
#include <string_view>

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots::kit {

inline constexpr Color kText = Color::Rgb(255, 247, 226);
inline constexpr Color kGold = Color::Rgb(255, 206, 84);
inline constexpr Color kDim = Color::Rgb(205, 190, 240);
inline constexpr Color kShade = Color::Rgb(22, 10, 40, 0.82f);

inline GameObject* Make(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition({position.x, position.y, 0});
  go->transform().size(size);
  return go;
}

// A picture over the object's rectangle; a plain colour when `sprite` is empty.
inline Image* AddImage(GameObject* go, std::string_view sprite, Color color = Color::White(),
                       bool hit = false) {
  auto* image = go->AddComponent<Image>(sprite.empty() ? Sprite() : Assets::LoadSprite(sprite));
  image->color(color);
  image->raycastTarget = hit;
  return image;
}

inline GameObject* Picture(const std::string& name, GameObject* parent, std::string_view sprite,
                           Vec2 position, Vec2 size, Color color = Color::White()) {
  GameObject* go = Make(name, parent, position, size);
  AddImage(go, sprite, color);
  return go;
}

template <class L = Label>
L* AddLabel(GameObject* go, std::string text, int size, Color color = kText,
            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = true) {
  auto* label = go->AddComponent<L>(std::move(text));
  label->fontSize = size;
  label->color(color);
  label->alignment = alignment;
  label->bold = bold;
  label->wrap = false;
  label->raycastTarget = false;
  return label;
}

template <class L = Label>
L* Text(const std::string& name, GameObject* parent, std::string text, Vec2 position, Vec2 size,
        int fontSize, Color color = kText, TextAnchor alignment = TextAnchor::MiddleCenter,
        bool bold = true) {
  return AddLabel<L>(Make(name, parent, position, size), std::move(text), fontSize, color,
                     alignment, bold);
}

// Modal panels and alerts draw in a canvas of their own above the screen they
// open over, so nothing of that screen (win sparkles, flying coins) covers them
// or what they hold. Drop-down lists and advertisements sort higher still.
inline constexpr int kModalSortingOrder = 10;
inline void Modal(GameObject* go) {
  auto* canvas = go->AddComponent<Canvas>();
  canvas->overrideSorting = true;
  canvas->sortingOrder = kModalSortingOrder;
}

// A button drawn by its sprite; the picture takes the pointer.
inline Button* MakeButton(const std::string& name, GameObject* parent, std::string_view sprite,
                          Vec2 position, Vec2 size) {
  GameObject* go = Make(name, parent, position, size);
  auto* image = AddImage(go, sprite, Color::White(), true);
  image->preserveAspect = true;
  return go->AddComponent<Button>();
}

// A button with a word on it, for the placeholder screens.
inline Button* WordButton(const std::string& name, GameObject* parent, std::string_view sprite,
                          std::string word, Vec2 position, Vec2 size, int fontSize = 40) {
  Button* b = MakeButton(name, parent, sprite, position, size);
  Text("Text", b->gameObject(), std::move(word), {0, 4}, size, fontSize);
  return b;
}

// A plate with a word on it, stretched to its size.
template <class L = Label>
Button* PlateButton(const std::string& name, GameObject* parent, Vec2 at, Vec2 size,
                    std::string word, int fontSize) {
  Button* b = MakeButton(name, parent, "common/value_plate", at, size);
  b->gameObject()->template GetComponent<Image>()->preserveAspect = false;
  Text<L>("Text", b->gameObject(), std::move(word), {0, 2}, size - Vec2{40, 16}, fontSize, kText);
  return b;
}

}  // namespace slots::kit
