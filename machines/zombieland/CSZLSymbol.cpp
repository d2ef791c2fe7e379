/*
 * Lets the base symbol build its win effect, then puts the pay line's frame picture on the
 * particle systems in it. Without an effect or a picture, what the base made stays as it is.
 */
#include "machines/zombieland/CSZLSymbol.h"

#include "engine/CSLine.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"

namespace slots {

void CSZLSymbol::AddParticle(const CSPayline& payline, float mult) {
  CSSymbol::AddParticle(payline, mult);
  GameObject* effect = particle();
  if (!effect) return;
  const Sprite frame = FrameForPayline(payline);
  if (!frame) return;
  for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>(true))
    ps->sprite = frame;
}

Sprite CSZLSymbol::FrameForPayline(const CSPayline& payline) const {
  // The scatter record has no line: it shows the first frame.
  const int index = payline.line ? payline.line->number - 1 : 0;
  if (index < 0 || static_cast<size_t>(index) >= paylineFrameTextures.size()) return {};
  return paylineFrameTextures[static_cast<size_t>(index)];
}

}  // namespace slots
