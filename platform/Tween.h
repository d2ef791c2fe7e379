#pragma once
// Tweens: numbers, positions, scales, rotations, colours and opacities that
// move over time with an easing curve, plus delayed calls and sequences.
//
//   _countId = Tween::Value(gameObject(), from, to, 1.0f)
//                  .Ease(Ease::OutBack).Delay(0.1f)
//                  .OnUpdate([this](float v) { Show(v); })
//                  .OnComplete([this] { Done(); })
//                  .IgnoreTimeScale()
//                  .Id();
//   Tween::Kill(_countId);            // no callback runs after this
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
#include <deque>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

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

// The World's tween runner: World::Current().system<TweenSystem>().
class TweenSystem final : public System {
 public:
  enum class Kind : uint8_t {
    Value,
    Position,
    LocalPosition,
    LocalX,
    LocalY,
    Scale,
    ScaleX,
    ScaleY,
    Rotation,
    Accessor1,  // one number through a getter/setter pair
    Accessor4,  // four (a colour)
    Call,
    Sequence,
  };

  void Update(World& world) override;
  void OnObjectDestroyed(GameObject& go) override;

  // Starts a tween; `from` and `to` hold as many numbers as the kind moves.
  // `from` is null for tweens that read their start value when they begin.
  Tween Start(Kind kind, GameObject* owner, const float* from, const float* to, float seconds);
  // How an Accessor tween reads and writes its numbers.
  void SetAccessor(int id, std::function<void(float*)> read,
                   std::function<void(const float*)> write);

  bool Kill(int id, bool complete);
  int KillAll(const GameObject* owner, bool complete);
  bool IsActive(int id) const;
  bool IsTweening(const GameObject* owner) const;
  // Running tweens (for tests and the frame-time display).
  size_t count() const;

 private:
  friend class Tween;
  friend class TweenSequence;
  enum Flags : uint8_t {
    kStarted = 1,
    kDead = 2,
    kRealTime = 4,
    kReadFrom = 8,   // start value read when the tween begins
    kRelative = 16,  // `to` is added to the start value
    kHasUpdate = 32,
  };
  // The per-frame state: one cache line a tween, contiguous; callbacks live apart.
  struct Slot {
    double time = 0;  // into the current cycle; below 0 while the delay runs
    GameObject* owner = nullptr;
    float duration = 0;
    int loops = 1;       // cycles in all, -1 forever
    uint32_t cycle = 0;  // cycles finished
    Kind kind = Kind::Value;
    slots::Ease ease = slots::Ease::Linear;
    LoopType loopType = LoopType::Restart;
    uint8_t flags = 0;
    float from[4] = {};
    float to[4] = {};
  };
  struct Step {
    enum class Type : uint8_t { Tween, Interval, Call } type = Type::Call;
    float seconds = 0;
    std::function<slots::Tween()> start;
    std::function<void()> call;
  };
  struct Steps {
    std::vector<Step> list;
    size_t next = 0;  // the step to run next
    int child = 0;    // the tween the sequence waits for
  };
  struct Events {
    std::function<void()> onStart, onLoop, onComplete;
    std::function<void(float*)> read;
    std::function<void(const float*)> write;
    std::function<void()> onEnd;      // the sequence waiting for this tween
    std::shared_ptr<Steps> sequence;  // for a sequence: shared so a step may outlive a kill
  };
  struct Entry {
    int id = 0;
    Slot* slot = nullptr;
    std::function<void(float)>* onUpdate = nullptr;
    Events* events = nullptr;
  };

  Entry Find(int id);
  const Slot* FindSlot(int id) const;
  void Advance(int id, Slot& s, const std::function<void(float)>& onUpdate, Events& ev, double dt);
  void Begin(Slot& s, Events& ev);
  void Apply(Slot& s, const std::function<void(float)>& onUpdate, const Events& ev,
             double progress);
  void Write(Slot& s, const std::function<void(float)>& onUpdate, const Events& ev, const float* v,
             float e);
  void Finish(int id, Slot& s, const std::function<void(float)>& onUpdate, Events& ev,
              bool callComplete);
  void MarkDead(int id, Slot& s);
  void AddStep(int id, Step step);
  void RunSequence(int id, Slot& s, Events& ev);
  void Resume(int id, int child);
  void Compact();

  // Parallel lists in id order.
  std::vector<int> _ids;
  std::vector<Slot> _slots;
  std::vector<std::function<void(float)>> _onUpdate;  // every frame, so kept apart too
  std::vector<Events> _events;
  // Started since the last update began; joined when the next one begins, so
  // the running lists never move under a callback. Deques, so that starting
  // tweens never moves the pending ones either.
  std::deque<int> _pendingIds;
  std::deque<Slot> _pendingSlots;
  std::deque<std::function<void(float)>> _pendingOnUpdate;
  std::deque<Events> _pendingEvents;
  // The live tweens of each owner, so that destroying an object finds its own at once.
  std::unordered_map<const GameObject*, std::vector<int>> _owned;
  const std::function<void(float)> _noUpdate;
  size_t _dead = 0;  // slots ended since the last compaction
  int _nextId = 1;
};

}  // namespace slots
