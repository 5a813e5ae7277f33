/*
 * Supplies what the modifiers share: the hash of their switch, the rule for updates in play mode
 * and the search up the hierarchy for a controller.
 */
#include "slicer/modifiers/SliceModifier.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "slicer/SlicerController.h"
#include "slicer/core/HashUtility.h"

namespace slicer {

const platform::ComponentKind& SliceModifier::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::defineAbstract<SliceModifier>("SliceModifier")
            .field("ModifierEnabled", &SliceModifier::ModifierEnabled)
            .field("DoNotUpdateInPlayMode", &SliceModifier::DoNotUpdateInPlayMode);
    return kind;
}

SliceHash SliceModifier::GatherDetails() {
    return HashUtility::CalculateHash(ModifierEnabled, 1);
}

bool SliceModifier::ShouldUpdate() const {
    return !(DoNotUpdateInPlayMode && platform::World::current().isPlaying());
}

SlicerController* SliceModifier::GetParentSlicerController() const {
    // Starts at the parent, so a modifier sitting on a nested controller's own object finds the
    // controller above it, not the nested one.
    return GetParentSlicerController(transform().parent());
}

SlicerController* SliceModifier::GetParentSlicerController(const platform::Transform* transform) {
    for (const platform::Transform* t = transform; t; t = t->parent()) {
        if (auto* controller = t->gameObject().getComponent<SlicerController>())
            return controller;
    }
    // Also the result for a null transform, as for a modifier on an object without a parent.
    return nullptr;
}

} // namespace slicer
