#pragma once
// The few pieces the services' own overlays are built of (the advertisement's
// panel, the purchase sheet): an object at a place and size, a picture, a line
// of text. Neither takes the pointer unless told.
#include <string>

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots::overlay {

inline GameObject* Node(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition({at.x, at.y, 0});
  go->transform().size(size);
  return go;
}

// A plain colour when `sprite` is null.
inline Image* Picture(GameObject* go, const char* sprite, Color color = Color::White()) {
  auto* image = go->AddComponent<Image>(sprite ? Assets::LoadSprite(sprite) : Sprite());
  image->color(color);
  image->raycastTarget = false;
  return image;
}

inline Label* Words(const std::string& name, GameObject* parent, std::string text, Vec2 at,
                    Vec2 size, int fontSize, Color color, bool bold = true) {
  auto* label = Node(name, parent, at, size)->AddComponent<Label>(std::move(text));
  label->fontSize = fontSize;
  label->color(color);
  label->bold = bold;
  label->wrap = false;
  label->raycastTarget = false;
  return label;
}

}  // namespace slots::overlay
