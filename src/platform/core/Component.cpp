#include "platform/core/Component.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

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
    if (!gameObject_->activeInHierarchy())
        return;
    Engine& engine = Engine::current();
    if (enabled)
        engine.activateComponent(*this);
    else
        engine.deactivateComponent(*this);
}

platform::SequenceHandle Component::startSequence(Sequence sequence) {
    return Engine::current().sequences().start(*this, std::move(sequence));
}

void Component::stopAllSequences() {
    Engine::current().sequences().stop(*this);
}
