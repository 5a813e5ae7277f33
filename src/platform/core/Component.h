#pragma once
// Base of every behaviour attached to a scene object. The engine calls its hooks: creation
// (awake, once, when its object is first active), first frame (start), every frame (update),
// every physics step (fixedUpdate), contact hooks, enable/disable, re-parenting and destruction.

#include "platform/core/Object.h"

#include <vector>

class ComponentKind;
class GameObject;
class Transform;
class Collider;
struct Collision;
class Sequence;

/// Declares a component class's kind: the name, fields and rules the engine knows it by.
#define DECLARE_COMPONENT()                                                                        \
public:                                                                                            \
    static const ComponentKind& staticKind();                                                      \
    const ComponentKind& kind() const override {                                                   \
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

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Starts a timed sequence owned by this component: it runs at once up to its first wait,
    /// and stops when this component is destroyed or its object deactivated.
    void startSequence(Sequence sequence);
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
    friend class Engine;

    GameObject* gameObject_ = nullptr;
    uint64_t creationOrder_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool destroying_ = false;
};

// The lookup templates are defined in GameObject.h.
