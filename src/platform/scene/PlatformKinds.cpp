#include "platform/scene/PlatformKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/scene/Assets.h"
#include "platform/scene/KindRegistry.h"
#include "platform/tween/TweenAnimation.h"

void registerPlatformKinds(KindRegistry& kinds) {
    kinds.add(Transform::staticKind());
    kinds.add(TweenAnimation::staticKind());
}

void registerPlatformLoaders(Assets& /*assets*/) {}
