#pragma once
// A scene object: a name, an active flag, a Transform (always its first component) and an
// ordered list of components, which it owns. Made and destroyed through the World.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class GameObject : public Object {
public:
    /// Use World::createObject; `transformKind` picks a Transform kind (RectTransform, say).
    GameObject(std::string name, const ComponentKind& transformKind);
    ~GameObject() override;

    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; components below it get their enable, disable
    /// and (on first activation) creation hooks, and deactivation stops their sequences.
    void setActive(bool active);

    /// Adds a component of `kind`, first adding the kinds it requires. Returns nullptr, and logs
    /// an error, when the kind is abstract or allows one per object and one is already here.
    Component* addComponent(const ComponentKind& kind);
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(T::staticKind()));
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The first component of `kind` or of a kind derived from it.
    Component* getComponent(const ComponentKind& kind) const;
    template <class T>
    T* getComponent() const {
        return static_cast<T*>(getComponent(T::staticKind()));
    }
    /// Replaces the content of `out` with this object's components of kind T.
    template <class T>
    void getComponents(std::vector<T*>& out) const;
    /// Searches this object, then its descendants depth first; inactive ones only on request.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(findComponentInChildren(T::staticKind(), includeInactive));
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// Searches this object, then its ancestors.
    template <class T>
    T* getComponentInParent() const {
        return static_cast<T*>(findComponentInParent(T::staticKind()));
    }
    template <class T>
    void getComponentsInParent(std::vector<T*>& out) const;

    /// Whether the object survives scene loads (see World::keepAcrossLoads).
    bool keptAcrossLoads() const { return kept_; }
    /// Position among the root objects (roots only).
    int rootIndex() const;

private:
    friend class Component;
    friend class World;
    friend class DestructionQueue;
    friend class Transform;
    void parentChanged();
    Component* findComponentInChildren(const ComponentKind& kind, bool includeInactive) const;
    Component* findComponentInParent(const ComponentKind& kind) const;
    void notifyParentChanged();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool kept_ = false;
    bool destroying_ = false;
};

template <class T>
void GameObject::getComponents(std::vector<T*>& out) const {
    out.clear();
    for (const auto& component : components_) {
        if (auto* found = component->template as<T>())
            out.push_back(found);
    }
}

template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return;
    for (const auto& component : components_) {
        if (auto* found = component->template as<T>())
            out.push_back(found);
    }
    for (const Transform* child : transform_->children())
        child->gameObject().collectInChildren(out, includeInactive);
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    out.clear();
    collectInChildren(out, includeInactive);
}

template <class T>
void GameObject::getComponentsInParent(std::vector<T*>& out) const {
    out.clear();
    for (const Transform* t = transform_; t; t = t->parent()) {
        for (const auto& component : t->gameObject().components_) {
            if (auto* found = component->template as<T>())
                out.push_back(found);
        }
    }
}

} // namespace platform
