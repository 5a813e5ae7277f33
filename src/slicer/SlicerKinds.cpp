/*
 * Gives the registry the slicer's component kinds in one pass, then loads the slicer's settings
 * from the same call.
 */
#include "slicer/SlicerKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "slicer/ColliderSlicerComponent.h"
#include "slicer/FinalizedSlicedMesh.h"
#include "slicer/MeshSlicerComponent.h"
#include "slicer/SlicerController.h"
#include "slicer/SlicerIgnore.h"
#include "slicer/core/SlicerConfiguration.h"
#include "slicer/modifiers/PositionSliceModifier.h"
#include "slicer/modifiers/ScaleSliceModifier.h"
#include "slicer/modifiers/SlicerControllerSliceModifier.h"

namespace slicer {

void registerSlicerKinds(platform::KindRegistry& kinds, platform::Assets& assets) {
    // The list is written by hand, so a new kind must be added here to be registered by this call.
    for (const platform::ComponentKind* kind :
         {&SlicerController::staticKind(), &SlicerComponent::staticKind(),
          &MeshSlicerComponent::staticKind(), &ColliderSlicerComponent::staticKind(),
          &SlicerIgnore::staticKind(), &FinalizedSlicedMesh::staticKind(),
          &SliceModifier::staticKind(), &PositionSliceModifier::staticKind(),
          &ScaleSliceModifier::staticKind(), &SlicerControllerSliceModifier::staticKind()})
        kinds.add(*kind);
    // Runs after the loop, so when malformed settings make it throw, the kinds above have already
    // been added.
    SlicerConfiguration::LoadConfiguration(assets);
}

} // namespace slicer
