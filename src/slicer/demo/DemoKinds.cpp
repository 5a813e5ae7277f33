/*
 * Adds the two demo component kinds to the registry; the unused assets parameter keeps the
 * signature shared by registration functions.
 */
#include "slicer/demo/DemoKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "slicer/demo/PrefabThrower.h"
#include "slicer/demo/UIController.h"

namespace slicer {

void registerSlicerDemoKinds(platform::KindRegistry& kinds, platform::Assets& /*assets*/) {
    kinds.add(UIController::staticKind());
    kinds.add(PrefabThrower::staticKind());
}

} // namespace slicer
