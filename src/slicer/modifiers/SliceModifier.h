#pragma once
// Base of the components that make an object below a slicer controller follow the stretch as a
// whole: moved, scaled or, for a nested controller, resized. The controller that reaches the
// object hashes the modifier on every gather, lets it modify after slicing, and switches it on,
// off or finalizes it with its slicing components.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "slicer/core/SliceHash.h"

namespace slicer {

class SlicerController;

class SliceModifier : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The modifier's own switch: true while it applies the slice.
    bool ModifierEnabled = true;
    /// Updates are only allowed while the game is not running: when true, the unsliced value a
    /// modifier remembers is recaptured only while a scene is edited.
    bool DoNotUpdateInPlayMode = true;

    /// The hash of ModifierEnabled (shift 1); the kinds append the values they start from.
    virtual SliceHash GatherDetails();
    /// Applies the controller's slice; `completeBounds` and `slicedBounds` are the controller's,
    /// in the space of `rootTransform`, the controller's object.
    virtual void Modify(platform::Vec3 size, platform::Transform& rootTransform,
                        const platform::Aabb& completeBounds,
                        const platform::Aabb& slicedBounds) = 0;
    virtual void EnableModifier() { ModifierEnabled = true; }
    virtual void DisableModifier() { ModifierEnabled = false; }
    /// Makes the sliced value permanent and removes this modifier.
    virtual void FinalizeSlicing() = 0;

    /// False while the game runs with DoNotUpdateInPlayMode set.
    bool ShouldUpdate() const;
    /// The controller on the nearest ancestor of this modifier's object that has one.
    SlicerController* GetParentSlicerController() const;
    /// The controller on `transform`'s object or on its nearest ancestor that has one.
    static SlicerController* GetParentSlicerController(const platform::Transform* transform);

protected:
    /// Whether the remembered unsliced value may be taken from the object now.
    bool MayCapture() const { return !ModifierEnabled && ShouldUpdate(); }
};

} // namespace slicer
