#pragma once
// Base of every behaviour attached to a scene object. The engine calls its hooks: creation
// (awake, once, when its object is first active), first frame (start), every frame (update),
// every physics step (fixedUpdate), contact hooks, enable/disable, re-parenting and destruction.

#include "platform/core/Object.h"
#include "platform/core/SequenceHandle.h"

#include <vector>

namespace platform {

class ComponentKind;
class GameObject;
class Transform;
class Collider;
struct Collision;

/// Declares a component class's kind: the name, fields and rules the engine knows it by. It
/// leaves the access level as it is, so it goes in a public section (ComponentKind::define
/// refuses to compile a kind whose staticKind() it cannot reach).
#define DECLARE_COMPONENT()                                                                        \
    static const ::platform::ComponentKind& staticKind();                                          \
    const ::platform::ComponentKind& kind() const override {                                       \
        return staticKind();                                                                       \
    }

class Component : public Object {
public:
    static const ComponentKind& staticKind();
    virtual const ComponentKind& kind() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    /// Runs onEnable/onDisable when the effective state changes.
    void setEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Whether this component's kind is `kind` or derives from it. Every lookup and every pass
    /// over components tells kinds apart this way, so a derived kind is found and treated as its
    /// base kind.
    bool isA(const ComponentKind& kind) const;
    /// This component as a T when it is one (see isA), else null.
    template <class T>
    T* as() {
        return isA(T::staticKind()) ? static_cast<T*>(this) : nullptr;
    }
    template <class T>
    const T* as() const {
        return isA(T::staticKind()) ? static_cast<const T*>(this) : nullptr;
    }

    /// The first component of type T on this object (see GameObject for each search).
    template <class T>
    T* getComponent() const {
        return static_cast<T*>(findComponent(T::staticKind()));
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(findComponentInChildren(T::staticKind(), includeInactive));
    }
    template <class T>
    T* getComponentInParent() const {
        return static_cast<T*>(findComponentInParent(T::staticKind()));
    }

    /// Starts a timed sequence owned by this component: it runs at once up to its first wait,
    /// and stops when this component is destroyed or its object deactivated. The handle stops
    /// this sequence alone, tells whether it still runs, and can be awaited by another one.
    SequenceHandle startSequence(Sequence sequence);
    void stopAllSequences();

    // Hooks, called by the engine.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// After the parent of this component's object, or of an object above it, changed.
    virtual void onTransformParentChanged() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class DestructionQueue;

    // The searches behind the lookups take the kind, so that they are compiled once, in a file
    // that sees GameObject, and a component needs only this header to use them.
    Component* findComponent(const ComponentKind& kind) const;
    Component* findComponentInChildren(const ComponentKind& kind, bool includeInactive) const;
    Component* findComponentInParent(const ComponentKind& kind) const;

    GameObject* gameObject_ = nullptr;
    uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool destroying_ = false;
};

} // namespace platform
