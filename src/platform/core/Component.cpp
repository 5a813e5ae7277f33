/*
 * Connects a component to its object and to the current World: searches and the transform go to
 * the object, activation and sequences to the World. `gameObject_` starts null and is used
 * unchecked, so it must be set before any of these calls.
 */
#include "platform/core/Component.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

const ComponentKind& Component::staticKind() {
    static const ComponentKind kind = ComponentKind::defineAbstract<Component>("Component");
    return kind;
}

const ComponentKind& Component::kind() const {
    return staticKind();
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

// Under an inactive object only the flag changes, and the World is not told. The flag is stored
// before the World is called, so isActiveAndEnabled already gives the new state during that call.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    gameObject_->markChanged();
    if (!gameObject_->activeInHierarchy())
        return;
    World& world = World::current();
    if (enabled)
        world.activateComponent(*this);
    else
        world.deactivateComponent(*this);
}

Component* Component::findComponent(Match match) const {
    return gameObject_->findComponent(match);
}

Component* Component::findComponentInChildren(Match match, bool includeInactive) const {
    return gameObject_->findComponentInChildren(match, includeInactive);
}

Component* Component::findComponentInParent(Match match) const {
    return gameObject_->findComponentInParent(match);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    return World::current().sequences().start(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    World::current().sequences().stop(*this);
}

} // namespace platform
