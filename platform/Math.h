/*
 * Provides points, colours and 2D affine maps as plain values whose operations return new values.
 * Affine2 builds a map from translation, rotation and scale, chains maps through its product, and
 * applies or inverts them.
 */
#pragma once
// Small value types of the UI world: canvas units, y up, origin at the screen's centre.
#include <cmath>

namespace slots {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the ends.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Lerp(Color p, Color q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
            p.a + (q.a - p.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  // White with zero alpha, so a fade from White changes alpha alone: halfway gives (1, 1, 1, 0.5).
  static constexpr Color Clear() { return {1, 1, 1, 0}; }
  static constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
            static_cast<float>(b) / 255.f, a};
  }
};

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Scales first, then rotates counter-clockwise, then translates. With translate (10, 0), 90
  // degrees and scale (2, 1), the point (1, 0) goes to (2, 0), then (0, 2), then (10, 2), up to
  // rounding.
  static Affine2 Compose(Vec2 translate, float degrees, Vec2 scale) {
    const float r = degrees * 3.14159265358979f / 180.f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translate.x, translate.y};
  }
  // The product applied to p equals this applied to o.Apply(p), up to rounding, so a parent's map
  // goes on the left.
  Affine2 operator*(const Affine2& o) const {  // this after o
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine2 Inverse() const {
    const float det = a * d - b * c;
    // A map flattened by a zero scale has no inverse; the all-zero map returned sends every point
    // to (0, 0).
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace slots
