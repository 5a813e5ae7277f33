/*
 * Fills an engine's registry with the kind for Transform, then passes the same registry to each
 * platform library in turn; the render and audio libraries also receive the assets.
 */
#include "platform/engine/PlatformKinds.h"

#include "platform/audio/AudioKinds.h"
#include "platform/core/KindRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsKinds.h"
#include "platform/render/RenderKinds.h"
#include "platform/tween/TweenKinds.h"
#include "platform/ui/UiKinds.h"

namespace platform {

void registerPlatformKinds(KindRegistry& kinds, Assets& assets) {
    kinds.add(Transform::staticKind());
    registerPhysicsKinds(kinds);
    registerRenderKinds(kinds, assets);
    registerUiKinds(kinds);
    registerAudioKinds(kinds, assets);
    registerTweenKinds(kinds);
}

} // namespace platform
