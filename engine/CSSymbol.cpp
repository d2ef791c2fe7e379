/*
 * Shows the kind of one cell and plays its win effects. Awake indexes the design data by kind and
 * loads the still pictures, so it has to run before SetType, which picks the entry that the
 * animation and particle hooks then read. StartAnimation and SetExpand keep their tween under one
 * id, which StopAnimation ends. The particle copy is tracked apart and outlives that stop, until
 * DestroyParticle or its own end.
 */
#include "engine/CSSymbol.h"

#include <string>

#include "core/CSUtilities.h"
#include "engine/CSMachineData.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Prefab.h"
#include "platform/Tween.h"

namespace slots {

CSSymbolDesign CSSymbolDesign::Of(const CSMachineData& machine) {
  return {machine.data, machine.wildExpand, machine.wildExpandStay, machine.percents};
}

// Takes the design by value and moves its parts in, so each symbol owns its lists and the pointers
// Awake takes stay inside this object.
CSSymbol::CSSymbol(CSSymbolDesign design)
    : data(std::move(design.data)),
      wildExpand(std::move(design.wildExpand)),
      wildExpandStay(std::move(design.wildExpandStay)),
      percents(std::move(design.percents)) {}

// A pure virtual destructor still needs a body, because every derived destructor calls it.
CSSymbol::~CSSymbol() = default;

void CSSymbol::Awake() {
  _image = gameObject()->GetComponent<Image>();
  if (!_image) _image = gameObject()->AddComponent<Image>();
  dictionaryData.fill(nullptr);
  // Kinds 3, 4, 3, 5 in the list leave 3 and 4 usable and 5 unset, since the loop ends at the
  // repeat. The entries are pointed to, not copied, so data must not grow or be reassigned
  // afterwards.
  for (const CSSymbolData& d : data) {
    if (!IsDeclared(d.type) || dictionaryData[static_cast<size_t>(d.type)]) {
      // A design error: the kinds before it stay usable, the rest are not set up.
      Debug::LogError(gameObject()->name() + ": " + std::string(ToString(d.type)) +
                      " named twice in the symbol data");
      return;
    }
    dictionaryData[static_cast<size_t>(d.type)] = &d;
    if (!d.sprite.empty()) _sprites[static_cast<size_t>(d.type)] = Assets::LoadSprite(d.sprite);
  }
}

void CSSymbol::StartWith(CSSymbolType t, CSCell at, Vec3 position) {
  cell = at;
  transform().localPosition(position);
  SetType(t);
}

void CSSymbol::SetType(CSSymbolType t) {
  if (t == CSSymbolType::SymbolNone) {
    if (_image) _image->sprite(nullptr);
    transform().size({0, 0});
    return;
  }
  type = t;
  transform().pivot({0.5f, 0.5f});  // undoes the expanding wild's pivot
  replacement = nullptr;
  curr = IsDeclared(t) ? dictionaryData[static_cast<size_t>(t)] : nullptr;
  if (!curr) {
    // A kind the data does not describe: a design error; it shows nothing and pays nothing.
    Debug::LogError(gameObject()->name() + ": " + std::string(ToString(t)) +
                    " is not described in the symbol data");
    if (_image) _image->sprite(nullptr);
    transform().size({0, 0});
    return;
  }
  if (!_image) return;
  // A kind described without a sprite name has an empty slot here, and the symbol then shrinks to
  // zero size while curr still gives its pay rule.
  _image->sprite(_sprites[static_cast<size_t>(t)]);
  if (_image->sprite())
    _image->SetNativeSize();
  else
    transform().size({0, 0});
}

namespace {
// A lifetime given by curves keeps its shape; constants stretch.
void Stretch(MinMaxCurve& c, float mult) {
  switch (c.mode) {
    case MinMaxCurve::Mode::Constant:
      c.constant *= mult;
      break;
    case MinMaxCurve::Mode::TwoConstants:
      c.min *= mult;
      c.max *= mult;
      break;
    case MinMaxCurve::Mode::Curve:
      break;
  }
}
}  // namespace

void CSSymbol::AddParticle(const CSPayline&, float mult) {
  if (!curr || curr->particle.empty()) return;
  const Prefab* effect = PrefabLibrary::Current().Find(curr->particle);
  if (!effect) {
    Debug::LogWarning(gameObject()->name() + ": no effect named " + curr->particle);
    return;
  }
  // Beside the reels, over them, and under whatever the screen draws after them.
  GameObject* reel = gameObject()->parent();
  GameObject* host = reel && reel->parent() ? reel->parent() : reel;
  GameObject* copy = Instantiate(*effect, host);
  if (!copy) return;
  copy->transform().position(transform().position());
  // The copy ends by itself once its effect has finished.
  if (auto* own = copy->GetComponent<ParticleSystem>()) {
    // A looping system never finishes, so with loop left on the stop action would not come to
    // destroy the copy.
    own->main.loop = false;
    own->main.stopAction = ParticleSystem::StopAction::Destroy;
  }
  _particle = copy;
  for (ParticleSystem* ps : copy->GetComponentsInChildren<ParticleSystem>(true)) {
    // With mult 0.5, as in a single pass, a 2 s effect whose particles live a constant 1 s runs
    // for 1 s with particles living 0.5 s.
    ps->main.duration *= mult;
    Stretch(ps->main.startLifetime, mult);
    ps->Play();
  }
}

void CSSymbol::DestroyParticle() {
  GameObject* effect = _particle.get();
  if (!effect) return;
  bool playing = false;
  for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>(true))
    playing = playing || ps->isPlaying();
  // An effect that has gone quiet is left alone: a system on the copy's root already carries the
  // Destroy stop action.
  if (playing) GameObject::Destroy(effect);
}

void CSSymbol::StartAnimation(const CSPayline& payline, float multiplier) {
  // The tween runs on the wild's picture, but its id is kept on this covered symbol, so stopping
  // this symbol is what ends it.
  if (CSSymbol* wild = replacement.get()) {
    // Covered by an expanded wild: the wild's picture plays, with no effect.
    _animation = wild->ExpandWildStayAnimation(multiplier);
    return;
  }
  if (curr)
    _animation =
        CSUtilities::AnimateWithFrames(_image.get(), curr->animationData, multiplier, false).Id();
  AddParticle(payline, multiplier);
}

void CSSymbol::StopAnimation() {
  // The picture keeps the frame it reached.
  Tween::Kill(_animation);
  _animation = 0;
}

int CSSymbol::ExpandWildStayAnimation(float multiplier) {
  return CSUtilities::AnimateWithFrames(_image.get(), wildExpandStay.animationData, multiplier,
                                        false)
      .Id();
}

float CSSymbol::SetExpand() {
  const CSAnimationData& grow = wildExpand.animationData;
  if (_image && !grow.frames.empty()) {
    // The first frame is set before the tween starts, so that the picture takes its native size
    // from the grow frames and not from the still picture.
    _image->sprite(Assets::LoadSprite(grow.frames.front()));
    if (_image->sprite()) _image->SetNativeSize();
  }
  _animation = CSUtilities::AnimateWithFrames(_image.get(), grow, 1, false).Id();
  return grow.duration;
}

}  // namespace slots
