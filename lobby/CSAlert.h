#pragma once
// The base of celebratory alerts: a chime, fireworks, a ribbon that unrolls, a
// title and a board that slide into place and a shine across the title. Alerts
// leave the game's time scale alone; their animations run in game time.
//
// The scene sets: fireworks (a ParticleSystem template, may be unset; each
// copy an opening makes is tagged "YouWinParticle"), ribbon, title (whose child "Title" slides and
// may carry a CSGlowAnimation), board (whose first child slides), canvas (CanvasGroup of the whole
// alert), innerCanvas (CanvasGroup of its content), shareButton (may be unset; shown only while the
// player is logged in to the social network), and an Image on the alert's own object (the dimming
// backdrop).
#include <functional>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace slots {

class CanvasGroup;
class CSGlowAnimation;
class Image;
class ParticleSystem;

class CSAlert : public Component {
 public:
  static constexpr const char* kParticleTag = "YouWinParticle";

  Ref<ParticleSystem> fireworks;
  Ref<GameObject> ribbon;
  Ref<GameObject> title;
  Ref<GameObject> board;
  Ref<CanvasGroup> canvas;
  Ref<CanvasGroup> innerCanvas;
  Ref<GameObject> shareButton;
  // Opens over whatever is on screen rather than waiting its turn: the reward of
  // a sign-in made from an open panel.
  bool overlay = false;

  bool active() const { return _active; }
  void active(bool value);

  // `callback` runs when the title and board start sliding in.
  virtual void Appear(std::function<void()> callback);
  virtual void ScaleActionCompleted();
  // `callback` runs once the alert has faded out and is marked closed.
  virtual void Disappear(std::function<void()> callback);
  virtual void Init();
  virtual void OnCollect();
  // Posts a screenshot with the brag message through the social network; the
  // message box tells how it went.
  virtual void OnShare();

 protected:
  // The creation step.
  void Awake() override;
  void CanvasStatus(bool value);
  // One alert at a time: true when this one may open now; otherwise `retry`
  // opens it when its turn comes (Appear overrides call it first, with their
  // own arguments).
  bool Admit(std::function<void()> retry, bool replace = false);
  void HideBoards();
  void SetButtonsInteractable(bool value);

  Ref<GameObject> _title;
  Ref<GameObject> _board;
  float _ribbonWidth = 0;
  Ref<Image> _image;
  Ref<GameObject> _particle;
  Ref<CSGlowAnimation> _glowScript;
  Vec3 _titleShowPosition;
  Vec3 _boardShowPosition;
  bool _active = false;
  bool _sharing = false;  // a post on its way: one at a time
  TweenHandle _fade;
  TweenHandle _ribbon;
};

}  // namespace slots
