/*
 * Runs a celebratory alert through opening, sliding in, sharing and closing. Appear asks the modal
 * queue for a turn, then dims the backdrop and unrolls the ribbon, whose completion slides the
 * title and board in. Disappear gives up the turn at once but marks the alert closed only after
 * its fade. Both keep their fade in one handle, so an opening and a closing cannot run against
 * each other. Tween callbacks hold a Ref and check it, since the alert may be destroyed meanwhile.
 */
#include "lobby/CSAlert.h"

#include "core/CSSoundManager.h"
#include "lobby/CSGlowAnimation.h"
#include "lobby/CSMessageBox.h"
#include "online/CSFacebookManager.h"
#include "panels/CSParticleCopy.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalQueue.h"

namespace slots {

namespace {

void Tell(const std::string& title, const std::string& body) {
  CSMessageBox::Tell(title, body);
}

bool SignedInToShare() {
  return CSFacebookManager::instance && CSFacebookManager::instance->IsLoggedIn();
}

}  // namespace

void CSAlert::Awake() {
  _image = gameObject()->GetComponent<Image>();
  // Read before Init sets the width to 0; otherwise the ribbon would have nothing to unroll to.
  if (ribbon) _ribbonWidth = ribbon->transform().size().x;
  if (title) {
    _title = title->Find("Title");
    if (_title) {
      _glowScript = _title->GetComponent<CSGlowAnimation>();
      // The resting place, taken before Init moves the title away; HideBoards and the slide both
      // work from it.
      _titleShowPosition = _title->transform().localPosition();
    }
  }
  if (board && board->childCount() > 0) {
    _board = board->child(0);
    _boardShowPosition = _board->transform().localPosition();
  }
  Init();
  // Closed until it is opened: invisible and letting input through.
  CanvasStatus(false);
}

void CSAlert::Init() {
  if (ribbon) {
    Vec2 s = ribbon->transform().size();
    ribbon->transform().size({0, s.y});
  }
  HideBoards();
}

// Offsets are taken from the stored resting places, so repeated calls don't add up: a title
// resting at y 10 with a parent 80 high goes to -70 each time.
void CSAlert::HideBoards() {
  if (_title && title) {
    const float h = title->transform().size().y;
    _title->transform().localPosition({_titleShowPosition.x, _titleShowPosition.y - h, 0});
  }
  if (_board && board) {
    const float h = board->transform().size().y;
    _board->transform().localPosition({_boardShowPosition.x, _boardShowPosition.y + h, 0});
  }
}

void CSAlert::active(bool value) {
  if (_active == value) return;
  _active = value;
  CanvasStatus(value);
}

void CSAlert::CanvasStatus(bool value) {
  if (canvas) {
    canvas->blocksRaycasts = value;
    canvas->interactable = value;
    canvas->alpha(value ? 1.0f : 0.0f);
  }
  if (innerCanvas) {
    innerCanvas->blocksRaycasts = value;
    innerCanvas->interactable = value;
  }
  if (_glowScript && _glowScript->enable() != value) _glowScript->enable(value);
  // Every close ends here, the one at creation included.
  if (!value) ModalQueue::Current().Close(gameObject());
}

bool CSAlert::Admit(std::function<void()> retry, bool replace) {
  // An overlay never waits, so its retry is dropped.
  if (overlay) {
    ModalQueue::Current().Overlay(gameObject());
    return true;
  }
  return ModalQueue::Current().Admit(gameObject(), std::move(retry), replace);
}

void CSAlert::Appear(std::function<void()> callback) {
  Ref<CSAlert> me(this);
  // The retry goes through the virtual Appear, so a derived alert repeats its own preparation when
  // its turn comes.
  if (!Admit([me, callback] {
        if (me) me->Appear(callback);
      }))
    return;
  if (CSSoundManager::instance) CSSoundManager::instance->Play("Win_0");
  HideBoards();
  // When reopened during a closing fade, _active is still true and CanvasStatus is skipped; the
  // steps below restore the input and opacity that the fade took away.
  if (!_active) active(true);
  if (shareButton) shareButton->SetActive(SignedInToShare());
  SetButtonsInteractable(true);  // off while a closing fade was in flight
  _fade.Kill();                  // a closing fade in flight: the alert stays open
  if (canvas) canvas->alpha(1);
  if (fireworks) {
    _particle = CopyParticle(fireworks.get());
    // The copies carry the tag, not the template: a close must not take it.
    if (_particle) _particle->tag(kParticleTag);
  }
  if (_image) {
    _image->color({0, 0, 0, 0});
    Ref<Image> image = _image;
    _fade = Tween::Value(gameObject(), 0, 0.8f, 0.4f).OnUpdate([image](float a) {
      if (image) image->color({0, 0, 0, a});
    });
  }
  Ref<CSAlert> self(this);
  auto unrolled = [self, callback = std::move(callback)] {
    if (!self) return;
    self->ScaleActionCompleted();
    if (callback) callback();
  };
  // A ribbon tween left from an earlier opening would compete for the width.
  _ribbon.Kill();
  if (ribbon) {
    Ref<GameObject> r = ribbon;
    const float height = ribbon->transform().size().y;
    ribbon->transform().size({0, height});
    _ribbon = Tween::Value(ribbon.get(), 0, _ribbonWidth, 0.5f)
                  .OnUpdate([r](float w) {
                    // Changes the width alone; the height is read back at each step.
                    if (r) r->transform().size({w, r->transform().size().y});
                  })
                  .OnComplete(std::move(unrolled));
  } else {
    // No ribbon to unroll: the same pause before the boards slide in.
    _ribbon = Tween::DelayedCall(gameObject(), 0.5f, std::move(unrolled));
  }
}

void CSAlert::ScaleActionCompleted() {
  if (_title) Tween::MoveLocal(_title.get(), _titleShowPosition, 1.0f).Ease(Ease::OutCubic);
  if (_board) Tween::MoveLocal(_board.get(), _boardShowPosition, 1.0f).Ease(Ease::OutCubic);
}

// Leaves blocksRaycasts as it is, so a fading alert still keeps taps from what lies beneath.
void CSAlert::SetButtonsInteractable(bool value) {
  if (canvas) canvas->interactable = value;
  if (innerCanvas) innerCanvas->interactable = value;
}

void CSAlert::Disappear(std::function<void()> callback) {
  Debug::Log("Dissapper");
  ModalQueue::Current().Leave(gameObject());
  // While it fades out its buttons take no taps: a second collect would pay again.
  SetButtonsInteractable(false);
  // Goes by tag because _particle holds only the latest copy.
  for (GameObject* go : GameObject::FindGameObjectsWithTag(kParticleTag)) GameObject::Destroy(go);
  _fade.Kill();
  Ref<CSAlert> self(this);
  auto done = [self, callback = std::move(callback)] {
    if (!self) return;
    // Marked closed before the callback runs, so the callback already sees active() as false.
    if (self->_active) self->active(false);
    if (callback) callback();
  };
  if (canvas) {
    Ref<CanvasGroup> g = canvas;
    // Starts from the current alpha, so closing a half-faded alert doesn't make it jump.
    _fade = Tween::Fade(
                gameObject(), [g] { return g ? g->alpha() : 0.0f; },
                [g](float a) {
                  if (g) g->alpha(a);
                },
                0, 0.4f)
                .OnComplete(std::move(done));
  } else {
    // With no canvas to fade, the close still takes the same 0.4 seconds.
    _fade = Tween::DelayedCall(gameObject(), 0.4f, std::move(done));
  }
}

void CSAlert::OnCollect() {
  Disappear(nullptr);
}

void CSAlert::OnShare() {
  if (_sharing) return;
  if (!SignedInToShare()) {
    Tell("Share", "Connect to Facebook to share your win.");
    return;
  }
  Debug::Log(std::string("Share: ") + CSFacebookManager::kBrag);
  // Set before the post starts, so an answer arriving during the call still clears it.
  _sharing = true;
  Ref<CSAlert> self(this);
  CSFacebookManager::instance->PostScreenShot(
      [self] {
        // The message is shown even if the alert is gone by then.
        if (self) self->_sharing = false;
        Tell("Shared", "Your win is on your Facebook page.");
      },
      [self](const std::string& why) {
        if (self) self->_sharing = false;
        // Trailing dots are dropped because the sentence adds its own: "timed out..." ends as
        // "timed out."
        std::string reason = why;
        while (!reason.empty() && reason.back() == '.') reason.pop_back();
        Tell("Share", "Your win could not be shared: " + reason + ".");
      });
}

}  // namespace slots
