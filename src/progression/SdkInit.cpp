/*
 * Starts analytics first and social second on the current engine; initialise is static and
 * remembers nothing, so a second call repeats both.
 */
#include "progression/SdkInit.h"

#include "platform/core/ComponentKind.h"
#include "platform/engine/Engine.h"

namespace game {

using namespace platform;

const ComponentKind& SdkInit::staticKind() {
    static const ComponentKind kind = ComponentKind::define<SdkInit>("SdkInit");
    return kind;
}

void SdkInit::initialise() {
    Engine& engine = Engine::current();
    engine.analytics().initialise();
    engine.social().initialise();
}

} // namespace game
