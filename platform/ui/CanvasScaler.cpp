/*
 * Fits a canvas to the window. On enabling and on every update the window size is read from
 * PointerInput, turned into one factor, and written to the transform as a size in canvas units and
 * a scale relative to the parent. The size is set each time, the scale only when it differs.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Transform.h"

namespace slots {

void CanvasScaler::matchWidthOrHeight(float v) {
  _match = std::clamp(v, 0.0f, 1.0f);
}

float CanvasScaler::ScaleFactor(float w, float h) const {
  return ScaleFactor(w, h, referenceResolution, _match);
}

float CanvasScaler::ScaleFactor(float w, float h, Vec2 reference, float match) {
  if (w <= 0 || h <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  match = std::clamp(match, 0.0f, 1.0f);
  const float lw = std::log2(w / reference.x), lh = std::log2(h / reference.y);
  // Blending logarithms lets opposite ratios cancel: a window twice the reference width and half
  // its height gives lw 1 and lh -1, so a match of 0.5 yields a factor of 1.
  return std::exp2(lw + (lh - lw) * match);
}

float CanvasScaler::WorldFactor(float w, float h) {
  if (w <= 0 || h <= 0) return 1;
  return std::min(w / 1920.0f, h / 1080.0f);
}

void CanvasScaler::Apply(float w, float h) {
  float fw = w, fh = h;
  if (keepSafeArea) {
    const World* world = World::TryCurrent();
    const PointerInput* input = world ? world->findSystem<PointerInput>() : nullptr;
    if (input) {
      const PointerInput::Insets safe = input->safeArea();
      // The larger inset counts on both sides: 2400 wide with 100 on the left alone leaves 2200.
      // Half the window is the floor, so large insets can't bring the width to zero.
      fw = std::max(w - 2 * std::max(safe.left, safe.right), w / 2);
      fh = std::max(h - 2 * std::max(safe.top, safe.bottom), h / 2);
    }
  }
  _applied = ScaleFactor(fw, fh);
  if (keepInside.x > 0 && keepInside.y > 0)
    _applied = std::min(_applied, std::min(w / keepInside.x, h / keepInside.y));
  transform().size({w / _applied, h / _applied});
  // A nested scaler's parent is already scaled: only the rest is its own.
  const GameObject* parent = gameObject()->parent();
  const float above = parent ? parent->transform().lossyScale().x : 1.0f;
  const float s = _applied / WorldFactor(w, h) / (above > 0 ? above : 1.0f);
  const Vec3 now = transform().localScale();
  if (now.x != s || now.y != s) transform().localScale({s, s, now.z});
}

void CanvasScaler::OnEnable() {
  ApplyWindow();
}

void CanvasScaler::Update() {
  ApplyWindow();
}

void CanvasScaler::ApplyWindow() {
  World* w = World::TryCurrent();
  const PointerInput* input = w ? w->findSystem<PointerInput>() : nullptr;
  Apply(input ? static_cast<float>(input->screenWidth()) : 1920.f,
        input ? static_cast<float>(input->screenHeight()) : 1080.f);
}

}  // namespace slots
