#pragma once
// The tween runner's insides: its slots, steps and events. Only the runner, its
// test and its benchmark include this; everyone else uses platform/Tween.h.
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/Tween.h"

namespace slots {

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
    kIdle = 64,  // moves on the idle ticks only (Tween::Idle)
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

  double _clock = 0;       // real seconds of updates, for the idle ticks
  bool _idleTick = false;  // this update is one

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
