/*
 * Dresses the tile once at start: without an image nothing happens, and without a sprite the
 * resize is skipped.
 */
#include "lobby/CSGameBack.h"

#include "platform/GameObject.h"
#include "platform/ui/Image.h"

namespace slots {

void CSGameBack::Start() {
  if (!image) return;
  image->sprite(data.sprite);
  Transform& t = image->gameObject()->transform();
  if (data.sprite)
    t.size({static_cast<float>(data.sprite->width), static_cast<float>(data.sprite->height)});
  t.localPosition({0, imageOffset, 0});
}

}  // namespace slots
