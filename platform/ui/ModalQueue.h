#pragma once
// One modal at a time. Boards that the game opens by itself (alerts, bonus
// boards, the store, the paytable, the settings) are admitted one by one: a
// board asked for while another is on screen waits its turn. Panels that belong
// to the one on screen (a message over a sign-in panel, an advertisement over an
// alert) open over it at once. While any modal is open nothing drawn beneath the
// topmost takes the pointer, and work that must not run under a modal (the
// next autospin, the next free spin) waits for them all to close.
//
// A modal is known by its root object; a root destroyed or switched off is
// forgotten, so a screen that goes away cannot leave the game blocked.
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"

namespace slots {

class GameObject;

class ModalQueue : public System {
 public:
  static ModalQueue& Current();

  // True when `root` may open now: nothing else is on screen (modals that are
  // closing do not count), a tap on the one on screen asks for it, or `root` is
  // already open (opening it again replays it). Otherwise `open` runs when its turn comes, and
  // false is returned. With `replace`, a request of `root` already waiting is dropped for this one.
  bool Admit(GameObject* root, std::function<void()> open, bool replace = false);
  // Opens over whatever is open, at once.
  void Overlay(GameObject* root);
  // The modal has begun to close: it no longer keeps the next one waiting.
  void Leave(GameObject* root);
  // The modal has closed.
  void Close(GameObject* root);
  // While any open modal freezes, the game's time scale is 0.
  void Freeze(GameObject* root, bool value);

  bool IsOpen(const GameObject* root) const;
  // Nothing open, closing or waiting.
  bool Idle() const;
  // The topmost open modal that is not closing, or null.
  GameObject* top() const;
  size_t waiting() const { return _waiting.size(); }
  // `then` runs once the queue is idle: now when it is; dropped with `owner`.
  void WhenIdle(GameObject* owner, std::function<void()> then);

  void Update(World& world) override;
  int order() const override { return 50; }
  void OnObjectDestroyed(GameObject& go) override;

 private:
  struct Open {
    Ref<GameObject> root;
    bool leaving = false;
    bool freezes = false;
  };
  struct Waiting {
    Ref<GameObject> root;
    std::function<void()> open;
  };
  struct Idler {
    Ref<GameObject> owner;
    std::function<void()> then;
  };
  Open* Find(const GameObject* root);
  const Open* Find(const GameObject* root) const;
  bool Blocking() const;  // an open modal that is not closing
  bool FromTop() const;   // a tap on the topmost open modal is being handled
  void Forget();          // roots gone or switched off
  void ApplyTimeScale();

  std::vector<Open> _open;  // oldest first
  std::vector<Waiting> _waiting;
  std::vector<Idler> _idlers;
  bool _frozen = false;
};

}  // namespace slots
