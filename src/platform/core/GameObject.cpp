/*
 * Keeps a scene object's component list and passes its state changes on to the World. The
 * constructor puts the Transform in first, and the searches and parent notifications walk the tree
 * through it, so transform_ has to stay valid as long as the object lives. Changes of activation,
 * parent and components end in calls on World::current(), so a World must exist by then.
 */
#include "platform/core/GameObject.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

namespace platform {

GameObject::GameObject(std::string name, const ComponentKind& transformKind) {
    setName(std::move(name));
    // The static_cast below relies on this: the kind must be Transform or derive from it.
    assert(transformKind.isA(Transform::staticKind()) && !transformKind.isAbstract());
    std::unique_ptr<Component> transform = transformKind.create();
    transform->gameObject_ = this;
    transform_ = static_cast<Transform*>(transform.get());
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go in reverse order of addition, the Transform (first) last.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    markChanged();
    World::current().objectActivationChanged(*this);
}

void GameObject::parentChanged() {
    World& world = World::current();
    // The hooks run last, once the World has handled the root list and activation for the new
    // parent.
    world.rootsChanged(*this);
    world.objectActivationChanged(*this);
    notifyParentChanged();
}

void GameObject::notifyParentChanged() {
    // By index: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->onTransformParentChanged();
    for (size_t i = 0; i < transform_->children().size(); ++i)
        transform_->children()[i]->gameObject().notifyParentChanged();
}

int GameObject::rootIndex() const {
    const auto& roots = World::current().roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

Component* GameObject::getComponent(const ComponentKind& kind) const {
    for (const auto& component : components_) {
        if (component->kind().isA(kind))
            return component.get();
    }
    return nullptr;
}

Component* GameObject::findComponentInChildren(const ComponentKind& kind,
                                               bool includeInactive) const {
    // An inactive object hides its whole subtree, not just its own components.
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (Component* found = getComponent(kind))
        return found;
    for (const Transform* child : transform_->children()) {
        if (Component* found = child->gameObject().findComponentInChildren(kind, includeInactive))
            return found;
    }
    return nullptr;
}

Component* GameObject::findComponentInParent(const ComponentKind& kind) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (Component* found = t->gameObject().getComponent(kind))
            return found;
    }
    return nullptr;
}

Component* GameObject::addComponent(const ComponentKind& kind) {
    World& world = World::current();
    if (kind.isAbstract()) {
        world.log().error(
            fmt::format("cannot add {} to \"{}\": the kind is abstract", kind.name(), name()));
        return nullptr;
    }
    // getComponent also matches derived kinds, so a derived component already here blocks its base
    // kind, while a base component does not block a derived one.
    if (kind.isOnePerObject() && getComponent(kind)) {
        world.log().error(
            fmt::format("cannot add {} to \"{}\": it allows one per object", kind.name(), name()));
        return nullptr;
    }
    // Requirements go in first, so they precede this component in the list and outlive it in the
    // destructor. The call recurses before this component is listed, so kinds must not require
    // each other in a circle.
    for (auto requiredKind : kind.requiredKinds()) {
        const ComponentKind& required = requiredKind();
        if (!getComponent(required) && !addComponent(required))
            return nullptr;
    }
    std::unique_ptr<Component> component = kind.create();
    component->gameObject_ = this;
    Component* added = component.get();
    // The component is listed, with its owner set, before componentAdded runs, so getComponent can
    // already find it there.
    components_.push_back(std::move(component));
    markChanged();
    world.componentAdded(*added);
    return added;
}

} // namespace platform
