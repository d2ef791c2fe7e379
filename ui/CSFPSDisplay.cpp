/*
 * Measures the frame time and writes it as one line of text on a canvas of its own. Create builds
 * the canvas and its label, Awake finds the label and sets the starting visibility, and Update
 * smooths the time, handles the key and lays the line out again. The layout is redone on each
 * shown frame, so it follows a change of screen size.
 */
#include "ui/CSFPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Label.h"

namespace slots {

// A time of 0.0167 s gives "16.7 ms (60 fps)", as 1 / 0.0167 is 59.9. Zero, the value before the
// first frame, gives 0 fps instead of a division by zero.
std::string CSFPSDisplay::Format(float seconds) {
  const double ms = static_cast<double>(seconds) * 1000.0;
  const double fps = seconds > 0 ? 1.0 / static_cast<double>(seconds) : 0.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", ms, fps);
  return buf;
}

CSFPSDisplay* CSFPSDisplay::Create() {
  CSFPSDisplay* display = nullptr;
  World::Current().Build([&] {
    GameObject* root = GameObject::Create("FPSDisplay");
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight(0.5f);
    GameObject::DontDestroyOnLoad(root);
    GameObject* text = GameObject::Create("Text", root);
    auto* label = text->AddComponent<Label>();
    label->color({0, 0, 0.5f, 1});
    label->alignment = TextAnchor::UpperLeft;
    label->wrap = false;
    label->bold = false;
    // The line must not catch clicks meant for the screens beneath it.
    label->raycastTarget = false;
    // Added last, because Awake looks up the "Text" child, which has to exist by then.
    display = root->AddComponent<CSFPSDisplay>();
  });
  return display;
}

void CSFPSDisplay::Awake() {
  if (GameObject* text = gameObject()->Find("Text")) _label = text->GetComponent<Label>();
  shown(showAtStart);
}

const std::string& CSFPSDisplay::text() const {
  static const std::string none;
  return _label ? _label->text() : none;
}

void CSFPSDisplay::shown(bool value) {
  _shown = value;
  if (_label) _label->gameObject()->SetActive(value);
}

void CSFPSDisplay::Update() {
  // Moves a tenth of the way to the newest frame time: at a steady 20 ms the value goes 0, 2, 3.8
  // ms and on towards 20. It runs before the visibility test, so a display that was hidden shows a
  // current value at once.
  _deltaTime += (Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
  if (PointerInput::Current().keyDownThisFrame(kKey)) shown(!_shown);
  if (!_shown || !_label) return;
  // The screen in canvas units: its top-left corner, its width, a fiftieth of its height.
  const PointerInput& input = PointerInput::Current();
  const auto* scaler = gameObject()->GetComponent<CanvasScaler>();
  const float factor = scaler && scaler->scaleFactor() > 0 ? scaler->scaleFactor() : 1.0f;
  const Vec2 canvas = transform().size();
  const float w = canvas.x, h = canvas.y;
  // Rounded down in screen pixels, then turned into canvas units: a height of 2160 gives 43, and
  // with a scale factor of 2 the line is 21.5 units high and the font size 22.
  const float line = std::floor(static_cast<float>(input.screenHeight()) / 50.0f) / factor;
  Transform& t = _label->transform();
  // With the pivot at the label's top-left corner, half the canvas left of and above the centre is
  // the screen's corner: (-960, 540) on a 1920 by 1080 canvas.
  t.pivot({0, 1});
  t.size({w, line});
  t.localPosition({-w / 2, h / 2, 0});
  _label->fontSize = static_cast<int>(std::lround(line));
  _label->text(Format(_deltaTime));
}

}  // namespace slots
