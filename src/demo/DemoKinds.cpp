/*
 * Adds the demo's two component kinds to the registry it is given; the assets parameter is not
 * used.
 */
#include "demo/DemoKinds.h"

#include "demo/PrefabThrower.h"
#include "demo/UIController.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"

namespace slicer {

void registerSlicerDemoKinds(platform::KindRegistry& kinds, platform::Assets& /*assets*/) {
    kinds.add(UIController::staticKind());
    kinds.add(PrefabThrower::staticKind());
}

} // namespace slicer
