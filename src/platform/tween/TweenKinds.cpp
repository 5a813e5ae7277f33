/*
 * Adds the TweenAnimation component kind to the registry it is given.
 */
#include "platform/tween/TweenKinds.h"

#include "platform/core/KindRegistry.h"
#include "platform/tween/TweenAnimation.h"

namespace platform {

void registerTweenKinds(KindRegistry& kinds) {
    kinds.add(TweenAnimation::staticKind());
}

} // namespace platform
