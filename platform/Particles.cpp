/*
 * Spawns, moves and retires particles, kept as plain records for a renderer to read. Play starts
 * the clock; each Update moves the live particles, drops the expired ones, then emits new ones.
 * Bursts and the steady rate both go through Emit, which samples the start curves for each
 * particle. A system can be playing but no longer emitting while its last particles run out; when
 * none is left, Update ends it and runs the stop action.
 */
#include "platform/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace slots {

float MinMaxCurve::Evaluate(float t, float random) const {
  switch (mode) {
    case Mode::Constant:
      return constant;
    case Mode::TwoConstants:
      return min + (max - min) * random;
    case Mode::Curve: {
      if (keys.empty()) return 0;
      // Times outside the keys take the nearest end's value. Between keys it is linear: (0, 10)
      // and (1, 20) at t 0.25 give 12.5.
      if (t <= keys.front().first) return keys.front().second * curveMultiplier;
      for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
          const auto [t0, v0] = keys[i - 1];
          const auto [t1, v1] = keys[i];
          const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
          return (v0 + (v1 - v0) * u) * curveMultiplier;
        }
      }
      return keys.back().second * curveMultiplier;
    }
  }
  return constant;
}

float MinMaxCurve::Max() const {
  switch (mode) {
    case Mode::Constant:
      return constant;
    case Mode::TwoConstants:
      return std::max(min, max);
    case Mode::Curve: {
      float m = 0;
      // Linear pieces peak at a key, so checking the keys is enough.
      for (const auto& k : keys) m = std::max(m, k.second * curveMultiplier);
      return m;
    }
  }
  return constant;
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake && !_playing) Play();
}

void ParticleSystem::Play() {
  // Playing again while particles still run out resumes emission without resetting the clock.
  if (!_playing) {
    _time = 0;
    _emitCarry = 0;
  }
  _playing = true;
  _emitting = true;
}

void ParticleSystem::Stop(bool clear) {
  _emitting = false;
  if (clear) _particles.clear();
  if (_particles.empty()) _playing = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return Color::Lerp(main.startColor, main.endColor, life);
}

void ParticleSystem::Emit(int count) {
  const Vec3 origin = transform().position();
  const float cycle = main.duration > 0 ? std::fmod(_time, main.duration) / main.duration : 0;
  for (int i = 0; i < count && static_cast<int>(_particles.size()) < main.maxParticles; ++i) {
    Particle p;
    // 90 degrees is straight up; a spread of 30 gives 75 to 105.
    const float angle =
        (90.0f + Random::Range(-spreadDegrees / 2, spreadDegrees / 2)) * 3.14159265f / 180.f;
    // The root spreads particles evenly over the circle's area; a plain draw would crowd the
    // centre. A draw of 0.25 gives half the radius, which bounds a quarter of the area.
    const float radius = shapeRadius * std::sqrt(Random::value());
    p.position = {origin.x + std::cos(angle) * radius, origin.y + std::sin(angle) * radius};
    const float speed = main.startSpeed.Evaluate(cycle, Random::value());
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.lifetime = std::max(0.0f, main.startLifetime.Evaluate(cycle, Random::value()));
    p.size = main.startSize.Evaluate(cycle, Random::value());
    // Drawn whatever the curve, so a fixed rotation leaves the later draws as they were.
    p.rotation = main.startRotation.Evaluate(cycle, Random::value());
    _particles.push_back(p);
  }
}

void ParticleSystem::Burst(float from, float to) {
  for (const auto& [at, count] : bursts)
    if (at >= from && at < to) Emit(count);
}

void ParticleSystem::Update() {
  if (!_playing) return;
  const float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (dt <= 0) return;

  for (auto& p : _particles) {
    p.age += dt;
    p.velocity.y -= main.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Runs before emission, so new particles survive at least until the next update.
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

  if (_emitting) {
    const float before = _time;
    _time += dt;
    const float duration = std::max(main.duration, 1e-4f);
    if (main.loop) {
      // Bursts fire once per cycle of the duration.
      const float a = std::fmod(before, duration), b = a + dt;
      // With duration 1, a 0.9 and dt 0.3, the windows are 0.9 to 1 and, after the wrap, 0 to 0.2.
      Burst(a, std::min(b, duration));
      if (b > duration) Burst(0, b - duration);
    } else {
      Burst(before, std::min(_time, duration));
    }
    // Without looping, only the part of the step inside the duration emits.
    const float emitTime = main.loop ? dt : std::max(0.0f, std::min(_time, duration) - before);
    // The fraction is carried over: at rate 10 and dt 0.016 each step adds 0.16, so the first
    // particle comes on the seventh.
    _emitCarry += rateOverTime * emitTime;
    const int whole = static_cast<int>(_emitCarry);
    _emitCarry -= static_cast<float>(whole);
    Emit(whole);
    if (!main.loop && _time >= duration) _emitting = false;
  }

  if (!_emitting && _particles.empty()) {
    // Cleared before the stop action, so a disabled system with playOnAwake starts afresh when
    // enabled again.
    _playing = false;
    switch (main.stopAction) {
      case StopAction::Disable:
        gameObject()->SetActive(false);
        break;
      case StopAction::Destroy:
        GameObject::Destroy(gameObject());
        break;
      case StopAction::None:
        break;
    }
  }
}

}  // namespace slots
