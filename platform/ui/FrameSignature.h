#pragma once
// A fingerprint of everything a frame draws: the UI in its drawing order (each
// graphic's picture or text, colour, opacity, place, size and clip) and every
// live particle. Two frames with equal fingerprints look the same, so a window
// can keep the last one on screen instead of drawing it again.
#include <cstdint>
#include <vector>

namespace slots {

class World;
struct UIDrawItem;

uint64_t FrameSignature(const World& world);
// With the draw order already collected (CollectDrawOrder), to draw it after.
uint64_t FrameSignature(const World& world, const std::vector<UIDrawItem>& items);

}  // namespace slots
