/*
 * Keeps a stack of open modals, a line of requests waiting their turn and a list of callbacks for
 * when both are empty. A request is either entered in the stack at once or stored with its
 * callback. The per-frame update prunes dead entries, starts stored requests while nothing blocks,
 * then runs the idle callbacks. An entry marked as leaving no longer blocks but still counts as
 * open, so idle work waits until it is closed or forgotten.
 */
#include "platform/ui/ModalQueue.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace slots {

ModalQueue& ModalQueue::Current() {
  return World::Current().system<ModalQueue>();
}

ModalQueue::Open* ModalQueue::Find(const GameObject* root) {
  for (Open& o : _open)
    if (o.root.get() == root) return &o;
  return nullptr;
}

const ModalQueue::Open* ModalQueue::Find(const GameObject* root) const {
  for (const Open& o : _open)
    if (o.root.get() == root) return &o;
  return nullptr;
}

bool ModalQueue::Blocking() const {
  return std::any_of(_open.begin(), _open.end(), [](const Open& o) { return !o.leaving; });
}

// Walks up from the object PointerInput reports as dispatching; meeting the top modal on the way
// means the request came from inside it. With no such object, or no top modal, the answer is
// false.
bool ModalQueue::FromTop() const {
  const PointerInput* input = World::Current().findSystem<PointerInput>();
  const GameObject* from = input ? input->dispatching() : nullptr;
  const GameObject* on = top();
  for (; from && on; from = from->parent())
    if (from == on) return true;
  return false;
}

bool ModalQueue::Admit(GameObject* root, std::function<void()> open, bool replace) {
  if (!root) return true;
  Forget();
  // A root already open keeps its place in the stack, and a closing one blocks again. The callback
  // is not run or stored: true tells the caller to go ahead itself.
  if (Open* o = Find(root)) {
    o->leaving = false;
    return true;
  }
  if (!Blocking() || FromTop()) {
    // Nothing on screen, or asked for by a tap on the one on screen: it opens over it.
    _open.push_back({Ref<GameObject>(root), false, false});
    return true;
  }
  // Without replace the same root can wait several times; with it the new request goes to the end
  // of the line.
  if (replace) std::erase_if(_waiting, [root](const Waiting& w) { return w.root.get() == root; });
  _waiting.push_back({Ref<GameObject>(root), std::move(open)});
  return false;
}

void ModalQueue::Overlay(GameObject* root) {
  if (!root) return;
  if (Open* o = Find(root)) {
    o->leaving = false;
    // Back on top.
    Open moved = *o;
    // The copy comes first because o points into _open and is invalid after the erase; the freezes
    // flag travels with it.
    std::erase_if(_open, [root](const Open& x) { return x.root.get() == root; });
    _open.push_back(moved);
    return;
  }
  _open.push_back({Ref<GameObject>(root), false, false});
}

void ModalQueue::Leave(GameObject* root) {
  if (Open* o = Find(root)) o->leaving = true;
}

void ModalQueue::Close(GameObject* root) {
  std::erase_if(_open, [root](const Open& o) { return o.root.get() == root; });
  ApplyTimeScale();
}

void ModalQueue::Freeze(GameObject* root, bool value) {
  if (!root) return;
  if (value) {
    Open* o = Find(root);
    // A root that was never admitted is entered here, so freezing also makes it block others.
    if (!o) {
      _open.push_back({Ref<GameObject>(root), false, false});
      o = &_open.back();
    }
    o->freezes = true;
  } else if (Open* o = Find(root)) {
    o->freezes = false;
  }
  ApplyTimeScale();
}

void ModalQueue::ApplyTimeScale() {
  const bool frozen =
      std::any_of(_open.begin(), _open.end(), [](const Open& o) { return o.freezes && o.root; });
  // Only what the queue froze is thawed: others (an advertisement) keep their own.
  if (frozen)
    Time::timeScale(0);
  else if (_frozen)
    Time::timeScale(1);
  _frozen = frozen;
}

bool ModalQueue::IsOpen(const GameObject* root) const {
  return Find(root) != nullptr;
}

bool ModalQueue::Idle() const {
  return _open.empty() && _waiting.empty();
}

GameObject* ModalQueue::top() const {
  for (auto it = _open.rbegin(); it != _open.rend(); ++it)
    if (!it->leaving && it->root) return it->root.get();
  return nullptr;
}

void ModalQueue::WhenIdle(GameObject* owner, std::function<void()> then) {
  if (!then) return;
  Forget();
  if (Idle()) {
    then();
    return;
  }
  _idlers.push_back({Ref<GameObject>(owner), std::move(then)});
}

void ModalQueue::Forget() {
  const size_t before = _open.size();
  std::erase_if(_open, [](const Open& o) { return !o.root || !o.root->activeInHierarchy(); });
  // A waiting root may be switched off; only a null reference drops its request.
  std::erase_if(_waiting, [](const Waiting& w) { return !w.root; });
  std::erase_if(_idlers, [](const Idler& i) { return !i.owner; });
  if (_open.size() != before) ApplyTimeScale();
}

void ModalQueue::Update(World&) {
  Forget();
  // The next board once the one on screen is closing or gone. Between frames, so
  // that a closing board's own completion runs first.
  while (!Blocking() && !_waiting.empty()) {
    Waiting next = std::move(_waiting.front());
    // Removed before it runs, because open() may call Admit and change _waiting.
    _waiting.erase(_waiting.begin());
    if (!next.root || !next.open) continue;
    auto open = std::move(next.open);
    open();  // admits itself: it is the first to ask now
    Forget();
  }
  if (!Idle() || _idlers.empty()) return;
  // Moved out first, so a callback that calls WhenIdle cannot disturb the list being walked.
  auto idlers = std::move(_idlers);
  _idlers.clear();
  for (Idler& i : idlers)
    if (i.owner && i.then) i.then();
}

void ModalQueue::OnObjectDestroyed(GameObject& go) {
  std::erase_if(_open, [&go](const Open& o) { return o.root.get() == &go; });
  std::erase_if(_waiting, [&go](const Waiting& w) { return w.root.get() == &go; });
  std::erase_if(_idlers, [&go](const Idler& i) { return i.owner.get() == &go; });
}

}  // namespace slots
