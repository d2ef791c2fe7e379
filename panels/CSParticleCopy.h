#pragma once
// Copies of particle effect templates: the coins flying to the balance, the
// experience spark, an alert's fireworks. A copy plays at once and destroys
// itself when its effect has finished.
#include "platform/Math.h"

namespace slots {

class GameObject;
class ParticleSystem;

// Beside the template (same parent), at `worldPosition`, with no rotation;
// active even when the template itself is kept inactive. Null without a template.
GameObject* CopyParticle(const ParticleSystem* templ, Vec3 worldPosition);
// At the template's own place.
GameObject* CopyParticle(const ParticleSystem* templ);
// The main duration of the effect, 0 without a template.
float ParticleDuration(const ParticleSystem* templ);

}  // namespace slots
