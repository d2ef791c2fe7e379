#pragma once
// Easing curves: maps of progress t in [0, 1] to an eased fraction (0 at t = 0
// and 1 at t = 1; back and elastic overshoot in between). The classic Penner
// set, in, out and in-out of each family.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace slots {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

namespace easing {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kBack = 1.70158f;  // overshoot of about 10%

inline float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// sin(u * pi / 2) for u in [0, 1], to a float's precision: the sine curves are
// the commonest, and this is several times quicker than the library's sine.
inline float SinHalfPi(float u) {
  if (u <= 0.5f) {
    const float x = u * (kPi / 2), z = x * x;
    return x + x * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
  }
  const float x = (1 - u) * (kPi / 2), z = x * x;  // cos of the rest
  return 1 - 0.5f * z +
         z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
}

inline float Pow(float x, int n) {
  float r = x;
  while (--n > 0) r *= x;
  return r;
}

// In-out of a polynomial family: the in curve on the first half, mirrored on the second.
inline float InOutPow(float t, int n) {
  return t < 0.5f ? static_cast<float>(1 << (n - 1)) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2;
}

}  // namespace easing

// Progress outside [0, 1] is clamped.
[[gnu::always_inline]] inline float Evaluate(Ease e, float t) {
  using namespace easing;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - SinHalfPi(1 - t);
    case Ease::OutSine:
      return SinHalfPi(t);
    case Ease::InOutSine: {  // (1 - cos(pi t)) / 2
      const float h = SinHalfPi(t);
      return h * h;
    }
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPow(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - Pow(1 - t, 3);
    case Ease::InOutCubic:
      return InOutPow(t, 3);
    case Ease::InQuart:
      return Pow(t, 4);
    case Ease::OutQuart:
      return 1 - Pow(1 - t, 4);
    case Ease::InOutQuart:
      return InOutPow(t, 4);
    case Ease::InQuint:
      return Pow(t, 5);
    case Ease::OutQuint:
      return 1 - Pow(1 - t, 5);
    case Ease::InOutQuint:
      return InOutPow(t, 5);
    case Ease::InExpo:
      return t <= 0 ? 0 : std::exp2(10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(std::fmax(0.f, 1 - t * t));
    case Ease::OutCirc:
      return std::sqrt(std::fmax(0.f, 1 - (t - 1) * (t - 1)));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(std::fmax(0.f, 1 - 4 * t * t))) / 2
                      : (std::sqrt(std::fmax(0.f, 1 - Pow(-2 * t + 2, 2))) + 1) / 2;
    case Ease::InBack:
      return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBack * 1.525f;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : (Pow(2 * t - 2, 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return -std::exp2(10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return std::exp2(-10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      const float s = std::sin((20 * t - 11.125f) * (2 * kPi / 4.5f));
      return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2 : (std::exp2(-20 * t + 10) * s) / 2 + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

// "OutBack" for Ease::OutBack: for logs and test names.
std::string_view EaseName(Ease e);

}  // namespace slots
