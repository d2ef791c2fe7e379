/*
 * Runs timed changes of transforms, of values reached through getter and setter functions, and of
 * step sequences. A Tween is a light handle, a system pointer and an id; its settings look the id
 * up again and do nothing once the tween has ended. The start functions put a new tween in pending
 * lists, and the next Update joins it to the running lists, which stay sorted by id so that Find
 * can search them. Update then moves each tween's time on, Begin reads the start values, Apply and
 * Write set the target, and Finish ends it. An ended tween is only flagged dead, and Compact
 * removes it later, so callbacks may kill or start tweens while the lists are being walked.
 */
#include "platform/TweenRunner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace slots {
namespace {

// A cycle counts as finished this close to its end, so durations and delays
// given as floats end on the frame a test (or a player) expects.
constexpr double kEpsilon = 1e-6;

// An owned tween runs in its owner's world; only a tween without an owner depends on a current
// World, and gets null when there is none.
TweenSystem* SystemFor(const GameObject* owner) {
  if (owner) return &owner->world().system<TweenSystem>();
  World* w = World::TryCurrent();
  return w ? &w->system<TweenSystem>() : nullptr;
}

// For calls that only look up or cancel: a missing system means there is no tween to find, so null
// is a normal answer here and not logged.
TweenSystem* ExistingSystem() {
  World* w = World::TryCurrent();
  return w ? w->findSystem<TweenSystem>() : nullptr;
}

// A null `from` makes the tween read its start values when it begins instead of now. With no World
// the result is an empty handle, on which the settings do nothing.
Tween StartOn(GameObject* owner, TweenSystem::Kind kind, const float* from, const float* to,
              float seconds) {
  TweenSystem* s = SystemFor(owner);
  if (!s) {
    Debug::LogError("tween started with no World running");
    return {};
  }
  return s->Start(kind, owner, from, to, seconds);
}

Tween NeedsOwner(const char* what) {
  Debug::LogError(std::string(what) + " tween needs an object");
  return {};
}

// UI components can go before their object: a tween of one that has gone ends
// silently, as if its object had been destroyed. `start` starts the tween on
// the component's object with the getter and setter it is given.
template <class C, class V, class Start>
Tween OnComponent(C* c, V (C::*get)() const, void (C::*set)(V), Start start) {
  // The setter needs the tween's own id to kill it, but the id exists only after `start` returns.
  // Both share this int, which is filled in below; until then it is 0, an id that Find rejects.
  Ref<C> ref(c);
  auto id = std::make_shared<int>(0);
  Tween t = start(c->gameObject(),
                  std::function<V()>([ref, get] { return ref ? (ref.get()->*get)() : V{}; }),
                  std::function<void(V)>([ref, id, set](V v) {
                    if (ref)
                      (ref.get()->*set)(v);
                    else
                      Tween::Kill(*id);
                  }));
  *id = t.Id();
  return t;
}

}  // namespace

// --- starting

Tween Tween::Value(GameObject* owner, float from, float to, float seconds) {
  return StartOn(owner, TweenSystem::Kind::Value, &from, &to, seconds);
}

// The start position is read when the tween begins, after any delay, so movement in between is
// taken into account. The owner check matters because Begin and Write use the owner's transform
// for this kind without testing it.
Tween Tween::Move(GameObject* owner, Vec3 to, float seconds) {
  if (!owner) return NeedsOwner("Move");
  const float v[3] = {to.x, to.y, to.z};
  return StartOn(owner, TweenSystem::Kind::Position, nullptr, v, seconds);
}

Tween Tween::MoveLocal(GameObject* owner, Vec3 to, float seconds) {
  if (!owner) return NeedsOwner("MoveLocal");
  const float v[3] = {to.x, to.y, to.z};
  return StartOn(owner, TweenSystem::Kind::LocalPosition, nullptr, v, seconds);
}

Tween Tween::MoveLocalX(GameObject* owner, float to, float seconds) {
  if (!owner) return NeedsOwner("MoveLocalX");
  return StartOn(owner, TweenSystem::Kind::LocalX, nullptr, &to, seconds);
}

Tween Tween::MoveLocalY(GameObject* owner, float to, float seconds) {
  if (!owner) return NeedsOwner("MoveLocalY");
  return StartOn(owner, TweenSystem::Kind::LocalY, nullptr, &to, seconds);
}

Tween Tween::Scale(GameObject* owner, Vec3 to, float seconds) {
  if (!owner) return NeedsOwner("Scale");
  const float v[3] = {to.x, to.y, to.z};
  return StartOn(owner, TweenSystem::Kind::Scale, nullptr, v, seconds);
}

Tween Tween::Scale(GameObject* owner, float to, float seconds) {
  return Scale(owner, Vec3(to, to, to), seconds);
}

Tween Tween::ScaleX(GameObject* owner, float to, float seconds) {
  if (!owner) return NeedsOwner("ScaleX");
  return StartOn(owner, TweenSystem::Kind::ScaleX, nullptr, &to, seconds);
}

Tween Tween::ScaleY(GameObject* owner, float to, float seconds) {
  if (!owner) return NeedsOwner("ScaleY");
  return StartOn(owner, TweenSystem::Kind::ScaleY, nullptr, &to, seconds);
}

Tween Tween::Rotate(GameObject* owner, float toDegrees, float seconds) {
  if (!owner) return NeedsOwner("Rotate");
  return StartOn(owner, TweenSystem::Kind::Rotation, nullptr, &toDegrees, seconds);
}

// Started as a plain rotation and then flagged relative, so that Begin adds the start angle to the
// target: an object at 30 degrees turned by 90 ends at 120. The flag must be set before the tween
// begins, which holds here because a new tween waits for the next update.
Tween Tween::RotateBy(GameObject* owner, float byDegrees, float seconds) {
  Tween t = Rotate(owner, byDegrees, seconds);
  if (auto e = t._system ? t._system->Find(t._id) : TweenSystem::Entry{}; e.slot)
    e.slot->flags |= TweenSystem::kRelative;
  return t;
}

Tween Tween::Fade(GameObject* owner, std::function<float()> get, std::function<void(float)> set,
                  float to, float seconds) {
  if (!get || !set) {
    Debug::LogError("Fade tween needs a getter and a setter");
    return {};
  }
  // The accessors are attached after the start; that is early enough, since the getter is first
  // called in Begin.
  Tween t = StartOn(owner, TweenSystem::Kind::Accessor1, nullptr, &to, seconds);
  if (t._system)
    t._system->SetAccessor(
        t._id, [get = std::move(get)](float* v) { v[0] = get(); },
        [set = std::move(set)](const float* v) { set(v[0]); });
  return t;
}

Tween Tween::ColorTo(GameObject* owner, std::function<slots::Color()> get,
                     std::function<void(slots::Color)> set, slots::Color to, float seconds) {
  if (!get || !set) {
    Debug::LogError("Color tween needs a getter and a setter");
    return {};
  }
  const float v[4] = {to.r, to.g, to.b, to.a};
  Tween t = StartOn(owner, TweenSystem::Kind::Accessor4, nullptr, v, seconds);
  if (t._system)
    t._system->SetAccessor(
        t._id,
        [get = std::move(get)](float* out) {
          const slots::Color c = get();
          out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        },
        [set = std::move(set)](const float* in) {
          set({in[0], in[1], in[2], in[3]});
        });
  return t;
}

// Tweens one number but writes a whole colour. The getter is copied into both lambdas because the
// setter needs it too: it reads the current colour each time, so changes made to red, green and
// blue during the tween are kept.
Tween Tween::Alpha(GameObject* owner, std::function<slots::Color()> get,
                   std::function<void(slots::Color)> set, float to, float seconds) {
  if (!get || !set) {
    Debug::LogError("Alpha tween needs a getter and a setter");
    return {};
  }
  Tween t = StartOn(owner, TweenSystem::Kind::Accessor1, nullptr, &to, seconds);
  if (t._system)
    t._system->SetAccessor(
        t._id, [get](float* v) { v[0] = get().a; },
        [get, set = std::move(set)](const float* v) {
          slots::Color c = get();
          c.a = v[0];
          set(c);
        });
  return t;
}

Tween Tween::ColorTo(Graphic* g, slots::Color to, float seconds) {
  if (!g) return NeedsOwner("Color");
  // The same name is passed twice because color is overloaded; the parameter types of OnComponent
  // pick the getter for the first and the setter for the second.
  return OnComponent(g, &Graphic::color, &Graphic::color,
                     [&](GameObject* owner, auto get, auto set) {
                       return ColorTo(owner, std::move(get), std::move(set), to, seconds);
                     });
}

Tween Tween::Alpha(Graphic* g, float to, float seconds) {
  if (!g) return NeedsOwner("Alpha");
  return OnComponent(g, &Graphic::color, &Graphic::color,
                     [&](GameObject* owner, auto get, auto set) {
                       return Alpha(owner, std::move(get), std::move(set), to, seconds);
                     });
}

Tween Tween::Fade(CanvasGroup* group, float to, float seconds) {
  if (!group) return NeedsOwner("Fade");
  return OnComponent(group, &CanvasGroup::alpha, &CanvasGroup::alpha,
                     [&](GameObject* owner, auto get, auto set) {
                       return Fade(owner, std::move(get), std::move(set), to, seconds);
                     });
}

// A tween from 0 to 0 that writes nothing; its duration is the wait and `fn` is its completion
// callback. Setting OnComplete on the returned handle therefore replaces `fn`, and a kill without
// completion drops it.
Tween Tween::DelayedCall(GameObject* owner, float seconds, std::function<void()> fn) {
  const float zero = 0;
  Tween t = StartOn(owner, TweenSystem::Kind::Call, &zero, &zero, seconds);
  t.OnComplete(std::move(fn));
  return t;
}

// Its duration is 0 because the steps decide how long it runs. The shared step list marks the
// tween as a sequence for AddStep, and must exist before the first update reaches it, since
// Advance uses it without a test.
TweenSequence Tween::Sequence(GameObject* owner) {
  const float zero = 0;
  Tween t = StartOn(owner, TweenSystem::Kind::Sequence, &zero, &zero, 0);
  if (auto e = t._system ? t._system->Find(t._id) : TweenSystem::Entry{}; e.slot)
    e.events->sequence = std::make_shared<TweenSystem::Steps>();
  return TweenSequence(t);
}

// `start` is called only when the sequence reaches this step, so the tween it makes reads its
// start values from what the earlier steps left behind.
TweenSequence& TweenSequence::Append(std::function<Tween()> start) {
  if (_tween._system) {
    TweenSystem::Step step;
    step.type = TweenSystem::Step::Type::Tween;
    step.start = std::move(start);
    _tween._system->AddStep(_tween._id, std::move(step));
  }
  return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
  if (_tween._system) {
    TweenSystem::Step step;
    step.type = TweenSystem::Step::Type::Interval;
    step.seconds = seconds > 0 ? seconds : 0;
    _tween._system->AddStep(_tween._id, std::move(step));
  }
  return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
  if (_tween._system) {
    TweenSystem::Step step;
    step.type = TweenSystem::Step::Type::Call;
    step.call = std::move(fn);
    _tween._system->AddStep(_tween._id, std::move(step));
  }
  return *this;
}

// --- cancelling

bool Tween::Kill(int id, bool complete) {
  // An id carries no world, so the search is in the current World's system; KillAll by owner uses
  // the owner's world instead.
  TweenSystem* s = ExistingSystem();
  return s && s->Kill(id, complete);
}

int Tween::KillAll(GameObject* owner, bool complete) {
  if (!owner) return 0;
  TweenSystem* s = owner->world().findSystem<TweenSystem>();
  return s ? s->KillAll(owner, complete) : 0;
}

bool Tween::IsActive(int id) {
  const TweenSystem* s = ExistingSystem();
  return s && s->IsActive(id);
}

bool Tween::IsTweening(const GameObject* owner) {
  if (!owner) return false;
  const TweenSystem* s = owner->world().findSystem<TweenSystem>();
  return s && s->IsTweening(owner);
}

// --- settings

Tween& Tween::Ease(slots::Ease e) {
  // Find gives no slot for an ended tween, so a setting on an old handle is ignored. The other
  // settings use the same lookup.
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot) f.slot->ease = e;
  return *this;
}

// A delay is stored as negative time that counts up to zero: 0.5 seconds sets the time to -0.5.
// Once the tween has started this is refused, as it would throw away the progress made.
Tween& Tween::Delay(float seconds) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot)
    if (!(f.slot->flags & TweenSystem::kStarted)) f.slot->time = seconds > 0 ? -seconds : 0;
  return *this;
}

Tween& Tween::Loops(int count, LoopType type) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot) {
    // Any negative count means endless and is stored as -1, while 0 becomes 1, so a tween runs at
    // least one cycle.
    f.slot->loops = count < 0 ? -1 : std::max(count, 1);
    f.slot->loopType = type;
  }
  return *this;
}

// An idle tween still counts time each frame but writes its value only on idle ticks. The end of a
// cycle is written whatever the tick, so the final value is not lost.
Tween& Tween::Idle() {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot)
    f.slot->flags |= TweenSystem::kIdle;
  return *this;
}

Tween& Tween::IgnoreTimeScale(bool value) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot) {
    if (value)
      f.slot->flags |= TweenSystem::kRealTime;
    else
      f.slot->flags &= static_cast<uint8_t>(~TweenSystem::kRealTime);
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot)
    f.events->onStart = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void(float)> fn) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot) {
    // The flag mirrors whether a callback is set, and Update and Write test only the flag before
    // calling. The two must change together, or an empty function would be called.
    if (fn)
      f.slot->flags |= TweenSystem::kHasUpdate;
    else
      f.slot->flags &= static_cast<uint8_t>(~TweenSystem::kHasUpdate);
    *f.onUpdate = std::move(fn);
  }
  return *this;
}

// Called between cycles and not after the last one, which reports through OnComplete.
Tween& Tween::OnLoop(std::function<void()> fn) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot)
    f.events->onLoop = std::move(fn);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (auto f = _system ? _system->Find(_id) : TweenSystem::Entry{}; f.slot)
    f.events->onComplete = std::move(fn);
  return *this;
}

// --- the system

namespace {
// How many numbers of from and to a kind uses. It also decides what OnUpdate receives in Write:
// the value itself for one number, the eased fraction for more.
int Dims(TweenSystem::Kind k) {
  using K = TweenSystem::Kind;
  switch (k) {
    case K::Position:
    case K::LocalPosition:
    case K::Scale:
      return 3;
    case K::Accessor4:
      return 4;
    default:
      return 1;
  }
}
}  // namespace

// `to`, and `from` when given, must point to as many numbers as Dims returns for the kind. A
// destroyed owner yields an empty handle, because OnObjectDestroyed would not come again to end
// the tween.
Tween TweenSystem::Start(Kind kind, GameObject* owner, const float* from, const float* to,
                         float seconds) {
  if (owner && owner->destroyed()) return {};
  Slot s;
  s.kind = kind;
  s.duration = seconds > 0 ? seconds : 0;  // NaN too
  s.owner = owner;
  for (int j = 0, n = Dims(kind); j < n; ++j) {
    s.to[j] = to[j];
    s.from[j] = from ? from[j] : 0;
  }
  if (!from) s.flags |= kReadFrom;
  // Ids only grow, so appending keeps the lists sorted, and an id is not given to a later tween
  // while an old handle still holds it.
  const int id = _nextId++;
  // New tweens wait in the pending lists until the next update begins.
  _pendingIds.push_back(id);
  _pendingSlots.push_back(s);
  _pendingOnUpdate.emplace_back();
  _pendingEvents.emplace_back();
  if (owner) _owned[owner].push_back(id);
  return Tween(this, id);
}

void TweenSystem::SetAccessor(int id, std::function<void(float*)> read,
                              std::function<void(const float*)> write) {
  if (auto e = Find(id); e.slot) {
    e.events->read = std::move(read);
    e.events->write = std::move(write);
  }
}

// Returns pointers into the four parallel lists, or an empty entry for an unknown or dead id.
TweenSystem::Entry TweenSystem::Find(int id) {
  auto search = [id](auto& ids, auto& slots, auto& onUpdate, auto& events) -> Entry {
    auto it = std::lower_bound(ids.begin(), ids.end(), id);
    if (it == ids.end() || *it != id) return {};
    const auto i = static_cast<size_t>(it - ids.begin());
    if (slots[i].flags & kDead) return {};
    return {id, &slots[i], &onUpdate[i], &events[i]};
  };
  if (id <= 0) return {};
  // Pending tweens are newer than running ones, so the first pending id separates the two groups:
  // if it is 12, then 15 is looked for among the pending and 9 among the running.
  if (!_pendingIds.empty() && id >= _pendingIds.front())
    return search(_pendingIds, _pendingSlots, _pendingOnUpdate, _pendingEvents);
  return search(_ids, _slots, _onUpdate, _events);
}

const TweenSystem::Slot* TweenSystem::FindSlot(int id) const {
  return const_cast<TweenSystem*>(this)->Find(id).slot;
}

bool TweenSystem::IsActive(int id) const {
  return FindSlot(id) != nullptr;
}

// A plain presence test is enough because MarkDead removes an owner's list when its last tween
// goes.
bool TweenSystem::IsTweening(const GameObject* owner) const {
  return owner && _owned.count(owner) > 0;
}

size_t TweenSystem::count() const {
  size_t n = 0;
  for (const Slot& s : _slots) n += !(s.flags & kDead);
  for (const Slot& s : _pendingSlots) n += !(s.flags & kDead);
  return n;
}

// Ends a tween without callbacks and leaves its slot in place, so an index or reference held by a
// running loop stays usable.
void TweenSystem::MarkDead(int id, Slot& s) {
  if (s.flags & kDead) return;
  // The child has to be taken before the dead flag is set, because Find no longer returns a dead
  // slot. The step that runs is then killed without completing.
  if (s.kind == Kind::Sequence)
    if (Entry e = Find(id); e.events && e.events->sequence)
      if (const int child = std::exchange(e.events->sequence->child, 0)) Kill(child, false);
  s.flags |= kDead;
  ++_dead;
  if (s.owner) {
    auto it = _owned.find(s.owner);
    if (it != _owned.end()) {
      auto& ids = it->second;
      if (auto pos = std::find(ids.begin(), ids.end(), id); pos != ids.end()) ids.erase(pos);
      if (ids.empty()) _owned.erase(it);
    }
    s.owner = nullptr;
  }
}

bool TweenSystem::Kill(int id, bool complete) {
  Entry e = Find(id);
  if (!e.slot) return false;
  // Completing jumps to the end values and runs the callbacks; a plain kill leaves the target
  // where it is and calls nothing.
  if (complete)
    Finish(id, *e.slot, *e.onUpdate, *e.events, true);
  else
    MarkDead(id, *e.slot);
  return true;
}

int TweenSystem::KillAll(const GameObject* owner, bool complete) {
  auto it = owner ? _owned.find(owner) : _owned.end();
  if (it == _owned.end()) return 0;
  const std::vector<int> ids = it->second;  // a copy: kills change the list
  int killed = 0;
  // A completion callback may already have ended a later id in the copy; Kill then returns false
  // and it is not counted.
  for (int id : ids) killed += Kill(id, complete);
  return killed;
}

void TweenSystem::OnObjectDestroyed(GameObject& go) {
  auto it = _owned.find(&go);
  if (it == _owned.end()) return;
  // Taken out of the map before the loop, since killing a sequence can also kill its child and so
  // change the map. No completion callbacks run for a destroyed object.
  const std::vector<int> ids = std::move(it->second);
  _owned.erase(it);
  for (int id : ids)
    if (Entry e = Find(id); e.slot) {
      e.slot->owner = nullptr;  // its list is gone already
      MarkDead(id, *e.slot);
    }
}

// Runs once per tween, after its delay and before the first write. Later cycles reuse the start
// values read here.
void TweenSystem::Begin(Slot& s, Events& ev) {
  s.flags |= kStarted;
  if (s.flags & kReadFrom) {
    // Null for a tween without an owner. The kinds that use it below are only started with one.
    const Transform* t = s.owner ? &s.owner->transform() : nullptr;
    float* f = s.from;
    switch (s.kind) {
      case Kind::Position: {
        const Vec3 p = t->position();
        f[0] = p.x, f[1] = p.y, f[2] = p.z;
        break;
      }
      case Kind::LocalPosition: {
        const Vec3 p = t->localPosition();
        f[0] = p.x, f[1] = p.y, f[2] = p.z;
        break;
      }
      case Kind::LocalX:
        f[0] = t->localPosition().x;
        break;
      case Kind::LocalY:
        f[0] = t->localPosition().y;
        break;
      case Kind::Scale: {
        const Vec3 p = t->localScale();
        f[0] = p.x, f[1] = p.y, f[2] = p.z;
        break;
      }
      case Kind::ScaleX:
        f[0] = t->localScale().x;
        break;
      case Kind::ScaleY:
        f[0] = t->localScale().y;
        break;
      case Kind::Rotation:
        f[0] = t->localRotation();
        break;
      case Kind::Accessor1:
      case Kind::Accessor4:
        if (ev.read) ev.read(f);
        break;
      case Kind::Value:
      case Kind::Call:
      case Kind::Sequence:
        break;
    }
    if (s.flags & kRelative)
      for (int j = 0; j < 4; ++j) s.to[j] += s.from[j];
  }
  // Called after the start values are read, so moving the object in onStart does not change where
  // the tween starts from. The callback may kill the tween, which is why callers test the dead
  // flag afterwards.
  if (ev.onStart) ev.onStart();
}

namespace {
// The eased fraction of a cycle, counting whole cycles for incremental loops.
[[gnu::always_inline]] inline float Eased(Ease ease, LoopType type, uint32_t cycle, float p) {
  if (type == LoopType::Restart) return Evaluate(ease, p);
  // Odd cycles run backwards: in cycle 1 at progress 0.25 the ease is evaluated at 0.75.
  if (type == LoopType::Yoyo) return Evaluate(ease, (cycle & 1) ? 1 - p : p);
  // Each finished cycle adds one whole distance: with a linear ease, cycle 2 at progress 0.5 gives
  // 2.5, so a tween from 0 to 10 stands at 25.
  return Evaluate(ease, p) + static_cast<float>(cycle);
}
}  // namespace

// Writes the tweened numbers `v` (eased fraction `e`) to the target, then tells OnUpdate.
[[gnu::always_inline]] inline void TweenSystem::Write(Slot& s,
                                                      const std::function<void(float)>& onUpdate,
                                                      const Events& ev, const float* v, float e) {
  Transform* t = s.owner ? &s.owner->transform() : nullptr;
  switch (s.kind) {
    case Kind::Position:
      t->position({v[0], v[1], v[2]});
      break;
    case Kind::LocalPosition:
      t->localPosition({v[0], v[1], v[2]});
      break;
    case Kind::LocalX: {
      // The whole vector is read back and only x replaced, so another tween can move y at the same
      // time. The other single-axis kinds do the same.
      Vec3 q = t->localPosition();
      q.x = v[0];
      t->localPosition(q);
      break;
    }
    case Kind::LocalY: {
      Vec3 q = t->localPosition();
      q.y = v[0];
      t->localPosition(q);
      break;
    }
    case Kind::Scale:
      t->localScale({v[0], v[1], v[2]});
      break;
    case Kind::ScaleX: {
      Vec3 q = t->localScale();
      q.x = v[0];
      t->localScale(q);
      break;
    }
    case Kind::ScaleY: {
      Vec3 q = t->localScale();
      q.y = v[0];
      t->localScale(q);
      break;
    }
    case Kind::Rotation:
      t->localRotation(v[0]);
      break;
    case Kind::Accessor1:
    case Kind::Accessor4:
      if (ev.write) ev.write(v);
      if (s.flags & kDead) return;  // the setter destroyed the owner
      break;
    case Kind::Value:
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
  // Kinds with one number report that number, the others the eased fraction, which incremental
  // loops can take above 1.
  if (s.flags & kHasUpdate) onUpdate(Dims(s.kind) == 1 ? v[0] : e);
}

void TweenSystem::Apply(Slot& s, const std::function<void(float)>& onUpdate, const Events& ev,
                        double progress) {
  const float e = Eased(s.ease, s.loopType, s.cycle, static_cast<float>(progress));
  float v[4];
  // Interpolating in floats may miss the target by a rounding error, so the ends are copied. A
  // backward yoyo cycle ends with fraction 0 and so lands exactly on the start values.
  if (e == 1) {  // land exactly on the end values
    for (int j = 0; j < 4; ++j) v[j] = s.to[j];
  } else if (e == 0) {
    for (int j = 0; j < 4; ++j) v[j] = s.from[j];
  } else {
    for (int j = 0; j < 4; ++j) v[j] = s.from[j] + (s.to[j] - s.from[j]) * e;
  }
  Write(s, onUpdate, ev, v, e);
}

void TweenSystem::Finish(int id, Slot& s, const std::function<void(float)>& onUpdate, Events& ev,
                         bool callComplete) {
  // A tween completed during its delay still has to begin: its start values, a relative target and
  // onStart all depend on it.
  if (!(s.flags & kStarted)) {
    s.time = 0;
    Begin(s, ev);
    if (s.flags & kDead) return;
  }
  // Goes to the last cycle so that the loop type decides the resting place: a yoyo of 2 loops ends
  // in cycle 1, back at the start values. An endless tween ends with the cycle it is in.
  if (s.loops > 0) s.cycle = static_cast<uint32_t>(s.loops - 1);
  if (s.kind == Kind::Sequence) {
    // The step that runs completes too; the steps after it are skipped.
    if (const int child = std::exchange(ev.sequence->child, 0)) Kill(child, true);
  } else {
    Apply(s, onUpdate, ev, 1.0);
  }
  if (s.flags & kDead) return;
  // Dead before the callbacks run, so inside them the tween counts as inactive and killing it
  // again does nothing.
  MarkDead(id, s);
  // Moved out first: the callbacks may start tweens or set this one's events.
  auto done = std::move(ev.onComplete);
  auto end = std::move(ev.onEnd);
  if (callComplete && done) done();
  // Comes after onComplete, so a step's own completion callback has run before its sequence moves
  // on.
  if (end) end();
}

void TweenSystem::AddStep(int id, Step step) {
  if (Entry e = Find(id); e.slot && e.events->sequence)
    e.events->sequence->list.push_back(std::move(step));
}

// Runs steps one after another until a tween has to be waited for, an interval is not over or the
// sequence ends. For a sequence, the slot's time counts towards the current interval.
void TweenSystem::RunSequence(int id, Slot& s, Events& ev) {
  const std::shared_ptr<Steps> keep = ev.sequence;  // a step may kill the sequence
  Steps& q = *keep;
  bool wrapped = false;
  while (!(s.flags & kDead) && !q.child) {
    if (q.next >= q.list.size()) {
      // Cycles count from 0, so with 1 loop the end of cycle 0 finishes; a negative count never
      // gets here.
      if (s.loops >= 0 && s.cycle + 1 >= static_cast<uint32_t>(s.loops)) {
        Finish(id, s, _noUpdate, ev, true);
        return;
      }
      if (wrapped) return;  // a pass that waits for nothing runs once a frame at most
      wrapped = true;
      ++s.cycle;
      q.next = 0;
      if (ev.onLoop) ev.onLoop();
      continue;
    }
    const Step::Type type = q.list[q.next].type;
    if (type == Step::Type::Interval) {
      const double wait = q.list[q.next].seconds;
      if (s.time + kEpsilon < wait) return;
      // Time left over counts towards the next interval: 0.05 seconds against two intervals of
      // 0.02 passes both in one frame and keeps 0.01. The max removes the tiny negative rest the
      // tolerance can leave.
      s.time = std::max(0.0, s.time - wait);
      ++q.next;
    } else if (type == Step::Type::Call) {
      // A copy: the call may append steps, which moves the list.
      const auto call = q.list[q.next++].call;
      if (call) call();
    } else {
      const auto start = q.list[q.next++].start;
      const Tween t = start ? start() : Tween{};
      if (s.flags & kDead) return;
      // A start function that is empty or returns no live tween gives nothing to wait for, and the
      // loop goes straight to the next step.
      if (Entry child = Find(t.Id()); child.slot) {
        q.child = t.Id();
        // onEnd fires only when the child finishes or is completed; after a plain kill, Advance
        // notices that the child is gone. The captured id lets Resume ignore a child the sequence
        // no longer waits for.
        child.events->onEnd = [this, id, c = q.child] { Resume(id, c); };
        s.time = 0;
      }
    }
  }
}

// Continues in the same frame the child ended, without waiting for the sequence's next turn. The
// time restarts at 0, so a following interval is measured from here.
void TweenSystem::Resume(int id, int child) {
  Entry e = Find(id);
  if (!e.slot || !e.events->sequence || e.events->sequence->child != child) return;
  e.events->sequence->child = 0;
  e.slot->time = 0;
  RunSequence(id, *e.slot, *e.events);
}

void TweenSystem::Advance(int id, Slot& s, const std::function<void(float)>& onUpdate, Events& ev,
                          double dt) {
  if (s.kind == Kind::Sequence) {
    Steps& q = *ev.sequence;
    if (q.child) {
      // While the child runs the sequence's own time stands still, so the child's length is not
      // counted towards a later interval.
      if (FindSlot(q.child)) return;  // its step still runs
      q.child = 0;                    // killed from outside: go on
    }
  }
  // Negative until the delay is over: -0.02 with a frame of 0.05 begins the tween with 0.03
  // already elapsed.
  s.time += dt;
  if (!(s.flags & kStarted)) {
    if (s.time < -kEpsilon) return;  // still waiting
    if (s.time < 0) s.time = 0;      // what is left of the frame after the delay carries on
    Begin(s, ev);
    if (s.flags & kDead) return;
  }
  if (s.kind == Kind::Sequence) {
    RunSequence(id, s, ev);
    return;
  }
  // A long frame can cover several cycles. With a duration of 0.2 and a time of 0.5, cycles 0 and
  // 1 are each written at their end, leaving 0.1, and cycle 2 is written at progress 0.5.
  for (;;) {
    if (s.time + kEpsilon < s.duration) {
      Apply(s, onUpdate, ev, s.time / s.duration);
      return;
    }
    if (s.loops >= 0 && s.cycle + 1 >= static_cast<uint32_t>(s.loops)) {
      Finish(id, s, onUpdate, ev, true);
      return;
    }
    // The end of a passed cycle is written even when the frame goes beyond it, so setters and
    // OnUpdate see the end values before onLoop runs.
    Apply(s, onUpdate, ev, 1.0);
    if (s.flags & kDead) return;
    ++s.cycle;
    s.time = s.duration > 0 ? std::max(0.0, s.time - s.duration) : 0;
    if (ev.onLoop) ev.onLoop();
    if ((s.flags & kDead) || s.duration <= 0) return;  // an empty cycle per frame at most
  }
}

void TweenSystem::Compact() {
  // Dead slots cost only a flag test each frame, so they are dropped in batches:
  // moving the rest down after every single end would cost more than it saves.
  if (_dead == 0 || _dead * 4 < _slots.size()) return;
  // Reached once at least a quarter of the slots count as dead: 3 of 12 is enough, 2 is not. Live
  // entries move down in order, which keeps the ids sorted for Find, and the four lists must move
  // together because one index serves them all.
  size_t out = 0;
  for (size_t i = 0; i < _slots.size(); ++i) {
    if (_slots[i].flags & kDead) continue;
    if (out != i) {
      _ids[out] = _ids[i];
      _slots[out] = _slots[i];
      _onUpdate[out] = std::move(_onUpdate[i]);
      _events[out] = std::move(_events[i]);
    }
    ++out;
  }
  _ids.resize(out);
  _slots.resize(out);
  _onUpdate.resize(out);
  _events.resize(out);
  _dead = 0;
}

// Compacting and joining happen before the walk and compacting again after it, because both move
// entries that the loop refers to.
void TweenSystem::Update(World& world) {
  // Join the tweens started since the last update: they are newer than all
  // running ones, so the lists stay in id order.
  Compact();
  for (size_t i = 0; i < _pendingSlots.size(); ++i) {
    // A tween killed before its first update never enters the running lists.
    if (_pendingSlots[i].flags & kDead) continue;
    _ids.push_back(_pendingIds[i]);
    _slots.push_back(_pendingSlots[i]);
    _onUpdate.push_back(std::move(_pendingOnUpdate[i]));
    _events.push_back(std::move(_pendingEvents[i]));
  }
  _pendingIds.clear();
  _pendingSlots.clear();
  _pendingOnUpdate.clear();
  _pendingEvents.clear();

  const FrameTime& ft = world.time();
  const double scaled = ft.deltaTime, real = ft.unscaledDeltaTime;
  const double before = _clock;
  // The clock follows unscaled time, so idle ticks keep their rate when the game is slowed or
  // paused.
  _clock += std::max(0.0, real);
  // True in a frame where the clock crosses a whole tick: going from 4.9 to 5.1 ticks does, going
  // from 5.1 to 5.6 does not.
  _idleTick = std::floor(_clock * Tween::kIdleTicks) != std::floor(before * Tween::kIdleTicks);
  // The count is fixed for the walk. Tweens started by callbacks go to the pending lists, so `s`
  // keeps referring to its slot.
  for (size_t i = 0, n = _slots.size(); i < n; ++i) {
    Slot& s = _slots[i];
    if (s.flags & kDead) continue;
    const double dt = (s.flags & kRealTime) ? real : scaled;
    // With a time scale of 0 the scaled tweens stand still, even those without a duration, while
    // real-time ones go on.
    if (dt <= 0) continue;
    // The common case inline: started and inside a cycle.
    if (s.flags & kStarted) {
      const double t = s.time + dt;
      if (t + kEpsilon < s.duration) {
        s.time = t;
        // The time was stored above, so skipping the write costs no progress; the next tick shows
        // the value for the full time elapsed.
        if ((s.flags & kIdle) && !_idleTick) continue;
        const float e = Eased(s.ease, s.loopType, s.cycle, static_cast<float>(t) / s.duration);
        if (s.kind == Kind::Value) {  // the commonest: just a number for the callback
          if (s.flags & kHasUpdate) _onUpdate[i](s.from[0] + (s.to[0] - s.from[0]) * e);
        } else {
          float v[4];
          for (int j = 0; j < 4; ++j) v[j] = s.from[j] + (s.to[j] - s.from[j]) * e;
          Write(s, _onUpdate[i], _events[i], v, e);
        }
        continue;
      }
    }
    // Takes what the short path leaves: delays, first frames, sequences and the ends of cycles.
    Advance(_ids[i], s, _onUpdate[i], _events[i], dt);
  }
  Compact();
}

}  // namespace slots
