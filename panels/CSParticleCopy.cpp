/*
 * Builds a new object with a particle system from a template, copying its look and emission
 * settings field by field. The placement comes from the caller or, in the shorter overload, from
 * the template itself.
 */
#include "panels/CSParticleCopy.h"

#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/World.h"

namespace slots {

GameObject* CopyParticle(const ParticleSystem* templ, Vec3 worldPosition) {
  if (!templ) return nullptr;
  GameObject* src = templ->gameObject();
  GameObject* go = nullptr;
  World::Current().Build([&] {
    go = GameObject::Create(src->name(), src->parent());
    go->tag(src->tag());
    go->layer(src->layer());
    go->transform().size(src->transform().size());
    go->transform().pivot(src->transform().pivot());
    go->transform().localScale(src->transform().localScale());
    go->transform().position(worldPosition);
    go->transform().rotation(0);
    auto* ps = go->AddComponent<ParticleSystem>();
    // The main settings are copied whole first and then overridden; the other way round the
    // template's values would win.
    ps->main = templ->main;
    // A looping effect would not finish by itself, and the stop action that destroys the copy
    // depends on that end.
    ps->main.loop = false;
    ps->main.playOnAwake = true;
    ps->main.stopAction = ParticleSystem::StopAction::Destroy;
    ps->rateOverTime = templ->rateOverTime;
    ps->bursts = templ->bursts;
    ps->shapeRadius = templ->shapeRadius;
    ps->spreadDegrees = templ->spreadDegrees;
    ps->sprite = templ->sprite;
  });
  return go;
}

GameObject* CopyParticle(const ParticleSystem* templ) {
  if (!templ) return nullptr;
  return CopyParticle(templ, templ->gameObject()->transform().position());
}

float ParticleDuration(const ParticleSystem* templ) {
  return templ ? templ->main.duration : 0;
}

}  // namespace slots
