#pragma once
// Tweens: numbers, positions, scales, rotations, colours and opacities that
// move over time with an easing curve, plus delayed calls and sequences.
//
//   _count = Tween::Value(gameObject(), from, to, 1.0f)   // a TweenHandle
//                .Ease(Ease::OutBack).Delay(0.1f)
//                .OnUpdate([this](float v) { Show(v); })
//                .OnComplete([this] { Done(); })
//                .IgnoreTimeScale();
//   _count.Kill();                    // no callback runs after this
//   Tween::KillAll(gameObject());     // every tween the object owns
//
// Every tween has an owner object; when the owner is destroyed its tweens end
// without calling anything. Tweens advance once per frame after the
// components' Update, on game time (scaled) unless IgnoreTimeScale() is set.
// Position, scale and rotation tweens start from the value the object has when
// the tween starts (after its delay). A tween first moves in the update of
// the frame it was started in; one started from a tween's callback, in the
// next. Callbacks may start and kill tweens, their own included, but should
// not replace the callbacks of the tween that is calling them.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Easing.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace slots {

enum class LoopType : uint8_t {
  Restart,      // each cycle runs from the start again
  Yoyo,         // every other cycle runs backwards
  Incremental,  // each cycle continues from where the last one ended
};

class CanvasGroup;
class Graphic;
class TweenSequence;
class TweenSystem;

// A handle to a started tween, for setting it up in a chain. Setters on a
// tween that has ended (or never started, e.g. its owner was already
// destroyed) do nothing, so a chain is always safe to write.
class Tween {
 public:
  Tween() = default;

  // --- starting
  static Tween Value(GameObject* owner, float from, float to, float seconds);
  static Tween Move(GameObject* owner, Vec3 to, float seconds);  // world position
  static Tween MoveLocal(GameObject* owner, Vec3 to, float seconds);
  static Tween MoveLocalX(GameObject* owner, float to, float seconds);
  static Tween MoveLocalY(GameObject* owner, float to, float seconds);
  static Tween Scale(GameObject* owner, Vec3 to, float seconds);
  static Tween Scale(GameObject* owner, float to, float seconds);  // all three axes
  static Tween ScaleX(GameObject* owner, float to, float seconds);
  static Tween ScaleY(GameObject* owner, float to, float seconds);
  // Local rotation about z, in degrees: to an angle, or by an amount from where it stands.
  static Tween Rotate(GameObject* owner, float toDegrees, float seconds);
  static Tween RotateBy(GameObject* owner, float byDegrees, float seconds);
  // A number of anything (a group's opacity, a slider): read when the tween starts.
  static Tween Fade(GameObject* owner, std::function<float()> get, std::function<void(float)> set,
                    float to, float seconds);
  // A colour of anything (an image, a label).
  static Tween ColorTo(GameObject* owner, std::function<slots::Color()> get,
                       std::function<void(slots::Color)> set, slots::Color to, float seconds);
  static Tween Color(GameObject* owner, std::function<slots::Color()> get,
                     std::function<void(slots::Color)> set, slots::Color to, float seconds) {
    return ColorTo(owner, std::move(get), std::move(set), to, seconds);
  }
  // Only the alpha of a colour; red, green and blue are read again at every write.
  static Tween Alpha(GameObject* owner, std::function<slots::Color()> get,
                     std::function<void(slots::Color)> set, float to, float seconds);
  // The same for UI components (an Image, a Label, a CanvasGroup): owned by the
  // component's object; the tween ends silently once the component is gone.
  static Tween ColorTo(Graphic* g, slots::Color to, float seconds);
  static Tween Color(Graphic* g, slots::Color to, float seconds) { return ColorTo(g, to, seconds); }
  static Tween Alpha(Graphic* g, float to, float seconds);
  static Tween Fade(CanvasGroup* group, float to, float seconds);
  // `fn` after `seconds`; a null owner means the call belongs to no object.
  static Tween DelayedCall(GameObject* owner, float seconds, std::function<void()> fn);
  // Steps one after the other (see TweenSequence), cancelled as one tween.
  static TweenSequence Sequence(GameObject* owner);

  // --- cancelling. With `complete`, the tween jumps to its end value and its
  // completion callback runs; otherwise nothing is called. False/0 when none.
  static bool Kill(int id, bool complete = false);
  static bool Complete(int id) { return Kill(id, true); }
  static int KillAll(GameObject* owner, bool complete = false);
  static bool IsActive(int id);
  static bool IsTweening(const GameObject* owner);

  // --- settings, chained
  Tween& Ease(slots::Ease e);
  Tween& Delay(float seconds);
  // `count` cycles in all (1 = play once), -1 = forever. A yoyo cycle is one way.
  Tween& Loops(int count, LoopType type = LoopType::Restart);
  // Real time: runs while the game's time scale is 0.
  Tween& IgnoreTimeScale(bool value = true);
  Tween& SetUpdate(bool ignoreTimeScale) { return IgnoreTimeScale(ignoreTimeScale); }
  // A screen's idle decoration (a glint, a pulse): moved kIdleTicks times a second, on
  // the same frames for every such tween, rather than every frame, so a screen at rest
  // is drawn on those frames only. A cycle still ends on time.
  static constexpr int kIdleTicks = 8;
  Tween& Idle();
  Tween& OnStart(std::function<void()> fn);  // when the delay is over
  // Every frame the tween moves: the number for single-number tweens (Value,
  // Fade, Alpha, Rotate, MoveLocalX/Y, ScaleX/Y), the eased fraction otherwise.
  Tween& OnUpdate(std::function<void(float)> fn);
  Tween& OnLoop(std::function<void()> fn);  // at the end of each cycle but the last
  Tween& OnComplete(std::function<void()> fn);

  // 0 for a tween that never started.
  int Id() const { return _id; }
  bool IsActive() const { return IsActive(_id); }

 private:
  friend class TweenSequence;
  friend class TweenSystem;
  Tween(TweenSystem* s, int id) : _system(s), _id(id) {}
  TweenSystem* _system = nullptr;
  int _id = 0;
};

// Steps run one after the other as one tween:
//
//   _presentation = Tween::Sequence(gameObject())
//                       .AppendCallback([this] { ShowCurrent(); })
//                       .AppendInterval(1.5f)
//                       .Append([this] { return Tween::ScaleX(card, 0, 0.2f); })  // waits for it
//                       .AppendCallback([this] { HideAndMoveOn(); })
//                       .AppendInterval(0.5f)
//                       .Loops(-1)
//                       .Id();
//
// Killing the sequence kills the tween its current step runs. Wait times carry
// over to the steps after them within the frame; a tween step starts moving on
// the frame after it was made, and the steps after it run in the frame it ends.
class TweenSequence {
 public:
  TweenSequence() = default;
  // A step that starts a tween and waits for it to end (by completing, or by
  // being killed: then the sequence goes on at its next update).
  TweenSequence& Append(std::function<Tween()> start);
  TweenSequence& AppendInterval(float seconds);
  TweenSequence& AppendCallback(std::function<void()> fn);
  // Whole passes through the steps, -1 forever; OnLoop after each pass but the last.
  TweenSequence& Loops(int count) {
    _tween.Loops(count);
    return *this;
  }
  TweenSequence& Delay(float seconds) {
    _tween.Delay(seconds);
    return *this;
  }
  // For its waits; a step's tween keeps its own setting.
  TweenSequence& IgnoreTimeScale(bool value = true) {
    _tween.IgnoreTimeScale(value);
    return *this;
  }
  TweenSequence& OnLoop(std::function<void()> fn) {
    _tween.OnLoop(std::move(fn));
    return *this;
  }
  TweenSequence& OnComplete(std::function<void()> fn) {
    _tween.OnComplete(std::move(fn));
    return *this;
  }
  int Id() const { return _tween.Id(); }

 private:
  friend class Tween;
  explicit TweenSequence(Tween t) : _tween(t) {}
  Tween _tween;
};

// Owns one running tween in place of an `int` id killed by hand: assigning a
// new tween ends the old one, and the handle ends its tween with its holder.
//
//   TweenHandle _count;
//   _count = Tween::Value(gameObject(), from, to, 1.0f).OnUpdate(...);
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(const Tween& t) : _id(t.Id()) {}
  TweenHandle(const TweenSequence& s) : _id(s.Id()) {}
  TweenHandle(const TweenHandle&) = delete;
  TweenHandle& operator=(const TweenHandle&) = delete;
  TweenHandle(TweenHandle&& o) noexcept : _id(std::exchange(o._id, 0)) {}
  TweenHandle& operator=(TweenHandle&& o) noexcept {
    if (this != &o) Adopt(std::exchange(o._id, 0));
    return *this;
  }
  TweenHandle& operator=(const Tween& t) { return Adopt(t.Id()); }
  TweenHandle& operator=(const TweenSequence& s) { return Adopt(s.Id()); }
  ~TweenHandle() { Kill(); }

  // Ends the tween where it is; nothing is called.
  void Kill() { Tween::Kill(std::exchange(_id, 0)); }
  // Jumps the tween to its end; its completion callback runs.
  void Complete() { Tween::Complete(std::exchange(_id, 0)); }
  // Forgets the tween and lets it run on.
  int Release() { return std::exchange(_id, 0); }
  bool IsActive() const { return Tween::IsActive(_id); }
  int id() const { return _id; }

 private:
  TweenHandle& Adopt(int id) {
    if (id != _id) Kill();
    _id = id;
    return *this;
  }
  int _id = 0;
};

}  // namespace slots
