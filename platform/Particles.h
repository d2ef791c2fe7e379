#pragma once
// A small particle system: emission over time and in bursts for a duration,
// each particle with a lifetime, speed, size and colour over its life. A
// system that does not loop ends by itself once its last particle has died.
#include <string>
#include <utility>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace slots {

// A value given as a constant, a random pick between two constants, or a curve
// over the normalised time of the system's duration (times 0..1).
struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants, Curve };
  Mode mode = Mode::Constant;
  float constant = 1;
  float min = 0, max = 1;
  std::vector<std::pair<float, float>> keys;  // (time, value), sorted by time
  float curveMultiplier = 1;

  static MinMaxCurve Const(float v) { return {Mode::Constant, v, 0, 0, {}, 1}; }
  static MinMaxCurve Between(float lo, float hi) { return {Mode::TwoConstants, 0, lo, hi, {}, 1}; }
  static MinMaxCurve Of(std::vector<std::pair<float, float>> keys, float multiplier = 1) {
    return {Mode::Curve, 0, 0, 0, std::move(keys), multiplier};
  }
  // `t` in 0..1 for curves, `random` in 0..1 for two constants.
  float Evaluate(float t, float random) const;
  // The largest value it can give (how long the system may still run).
  float Max() const;
};

struct Particle {
  Vec2 position;  // world units
  Vec2 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 16;
  float rotation = 0;
};

class ParticleSystem : public Component {
 public:
  enum class StopAction { None, Disable, Destroy };

  struct Main {
    float duration = 1;
    bool loop = false;
    MinMaxCurve startLifetime = MinMaxCurve::Const(1);
    MinMaxCurve startSpeed = MinMaxCurve::Const(100);
    MinMaxCurve startSize = MinMaxCurve::Const(24);
    MinMaxCurve startRotation = MinMaxCurve::Between(0, 360);  // degrees
    Color startColor = Color::White();
    Color endColor = Color::Clear();  // colour over lifetime, lerped from startColor
    float gravity = 0;                // units per second squared, downwards
    int maxParticles = 200;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    StopAction stopAction = StopAction::None;
  } main;
  float rateOverTime = 10;
  std::vector<std::pair<float, int>> bursts;  // (time in the cycle, count)
  float shapeRadius = 0;                      // particles start within this circle
  float spreadDegrees = 360;                  // emission cone around +y
  Sprite sprite;                              // drawn per particle; a soft dot when empty

  void Play();
  void Stop(bool clear = false);  // stops emitting; live particles run out unless cleared
  void Clear() { _particles.clear(); }
  bool isPlaying() const { return _playing; }
  bool isEmitting() const { return _emitting; }
  int particleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& particles() const { return _particles; }
  float time() const { return _time; }
  // Colour of a particle now, for the renderer.
  Color ColorOf(const Particle& p) const;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Emit(int count);
  void Burst(float from, float to);
  std::vector<Particle> _particles;
  float _time = 0;
  float _emitCarry = 0;
  bool _playing = false;
  bool _emitting = false;
};

}  // namespace slots
