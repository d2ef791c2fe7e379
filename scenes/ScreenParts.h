#pragma once
// Pieces every screen is built from, beside the small ones of SceneKit.h.
#include <string>
#include <string_view>

namespace slots {

class CSLFProgressBar;
class GameObject;

// The 1920x1080 canvas, scaled to any window shape (ScreenFit).
GameObject* BuildCanvas();

// A loading bar on its plate with the percentage over it, at `at` on `parent`.
CSLFProgressBar* BuildProgressBar(GameObject* parent, float y, float width = 900);

}  // namespace slots
