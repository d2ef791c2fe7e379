/*
 * Assembles the root canvas and the loading bar that screens share, wiring each one's components
 * together before returning it.
 */
#include "scenes/ScreenParts.h"

#include "machines/lucky_farm/CSLFProgressBar.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectMask.h"
#include "scenes/SceneKit.h"
#include "scenes/ScreenFit.h"

namespace slots {

using namespace kit;

GameObject* BuildCanvas() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight(0.5f);  // ScreenFit picks the side to match
  // Added after the scaler, which ScreenFit::Awake looks up on this same object.
  canvas->AddComponent<ScreenFit>();
  canvas->transform().size({1920, 1080});
  return canvas;
}

CSLFProgressBar* BuildProgressBar(GameObject* parent, float y, float width) {
  GameObject* progress =
      Picture("Progress", parent, "common/progress_bar_back", {0, y}, {width, 60});
  // Clips the fill to the plate, as both have the same size.
  progress->AddComponent<RectMask>();
  GameObject* fill = Picture("Bar", progress, "common/progress_bar_fill", {0, 0}, {width, 60});
  Label* percent = Text("Text", progress, "0.0%", {0, 1}, {400, 50}, 34);
  auto* bar = progress->AddComponent<CSLFProgressBar>();
  bar->bar = Ref<GameObject>(fill);
  bar->text = Ref<Label>(percent);
  // Comes last, once `bar` and `text` are assigned, so the bar starts at zero with its parts
  // connected.
  bar->value(0);
  return bar;
}

}  // namespace slots
