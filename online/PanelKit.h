#pragma once
// Small builders for the panels the online services open themselves (the
// stand-ins' own screens): an object at a place and size, a picture, a label.
#include <string>

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace slots::panelkit {

inline GameObject* Node(const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition({at.x, at.y, 0});
  go->transform().size(size);
  return go;
}

// A plain colour when `sprite` is null; takes no pointer unless told.
inline Image* Picture(GameObject* go, const char* sprite, Color color = Color::White()) {
  auto* image = go->AddComponent<Image>(sprite ? Assets::LoadSprite(sprite) : Sprite());
  image->color(color);
  image->raycastTarget = false;
  return image;
}

inline Label* Words(const std::string& name, GameObject* parent, std::string text, Vec2 at,
                    Vec2 size, int fontSize, Color color,
                    TextAnchor anchor = TextAnchor::MiddleCenter) {
  auto* label = Node(name, parent, at, size)->AddComponent<Label>(std::move(text));
  label->fontSize = fontSize;
  label->color(color);
  label->alignment = anchor;
  label->bold = true;
  label->wrap = false;
  label->raycastTarget = false;
  return label;
}

}  // namespace slots::panelkit
