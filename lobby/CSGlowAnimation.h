#pragma once
// A shine band that sweeps across a picture (alert titles, the bonus wheel).
// There are no shaders here: the band's position, `shineLocation()`, goes to
// the object's Image (Image::shine), whose band the renderer draws.
//
// The scene sets: location, duration, animateOnWake, repeat, ignoreTimeScale.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Tween.h"

namespace slots {

class Image;

class CSGlowAnimation : public Component {
 public:
  float location = 0;  // base position of the band
  float duration = 1;  // a sweep waits `duration`, then crosses in `duration`
  bool animateOnWake = false;
  int32_t repeat = -1;  // sweeps, -1 forever
  bool ignoreTimeScale = false;

  bool enable() const { return _enable; }
  void enable(bool value);

  // Where the renderer draws the band; 0 while not sweeping.
  float shineLocation() const { return _shineLocation; }
  Image* material() const { return _material; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void StartSweep();
  void StopSweep();
  void ShowBand();

  Image* _material = nullptr;
  float _shineLocation = 0;
  TweenHandle _action;
  bool _enable = false;
};

}  // namespace slots
