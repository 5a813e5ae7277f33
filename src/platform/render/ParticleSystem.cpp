#include "platform/render/ParticleSystem.h"

#include "platform/core/ComponentKind.h"

namespace platform {

const ComponentKind& ParticleSystem::staticKind() {
    static const ComponentKind kind = ComponentKind::define<ParticleSystem>("ParticleSystem")
                                          .field("startColor", &ParticleSystem::startColor_)
                                          .field("playOnAwake", &ParticleSystem::playOnAwake_);
    return kind;
}

void ParticleSystem::onEnable() {
    if (playOnAwake_)
        play();
}

} // namespace platform
