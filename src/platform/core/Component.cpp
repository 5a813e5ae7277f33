/*
 * Implements the parts of Component that need the full GameObject and World: lookups go to the
 * owning object, while enabling and sequences go to the current world. These calls dereference
 * gameObject_, so the component must already be attached to an object.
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

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // The object is marked even when it is inactive, because the flag itself has changed.
    gameObject_->markChanged();
    // Under an inactive object the effective state stays off either way, so the world is not told.
    if (!gameObject_->activeInHierarchy())
        return;
    World& world = World::current();
    if (enabled)
        world.activateComponent(*this);
    else
        world.deactivateComponent(*this);
}

bool Component::isA(const ComponentKind& kind) const {
    // The call through this is needed because the parameter hides the method; being virtual, it
    // yields the most derived kind.
    return this->kind().isA(kind);
}

Component* Component::findComponent(const ComponentKind& kind) const {
    return gameObject_->getComponent(kind);
}

Component* Component::findComponentInChildren(const ComponentKind& kind,
                                              bool includeInactive) const {
    return gameObject_->findComponentInChildren(kind, includeInactive);
}

Component* Component::findComponentInParent(const ComponentKind& kind) const {
    return gameObject_->findComponentInParent(kind);
}

SequenceHandle Component::startSequence(Sequence sequence) {
    // Passing this component as the owner is what lets stopAllSequences find the sequence later.
    return World::current().sequences().start(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    World::current().sequences().stop(*this);
}

} // namespace platform
