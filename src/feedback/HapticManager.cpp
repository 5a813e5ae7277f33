/*
 * Limits haptic requests with a flag that a timed sequence sets again, and reads the vibration
 * switch for each request that gets through.
 */
#include "feedback/HapticManager.h"

#include "platform/core/ComponentKind.h"
#include "platform/engine/Engine.h"
#include "platform/store/PrefsStore.h"

namespace game {

using namespace platform;

const ComponentKind& HapticManager::staticKind() {
    static const ComponentKind kind = ComponentKind::define<HapticManager>("HapticManager")
                                          .field("coolDown", &HapticManager::coolDown);
    return kind;
}

void HapticManager::playTheLightHaptics() {
    // Refused requests are dropped, not queued, and do not extend the wait: with coolDown 0.1,
    // requests at 0, 0.05 and 0.2 s pass, fail and pass.
    if (!readyAftercoolDown)
        return;
    readyAftercoolDown = false;
    startSequence(reopenAfterCoolDown());
    Engine& engine = Engine::current();
    if (engine.prefs().get("VIBRATION") == 1)
        engine.haptics().playMediumImpact();
}

Sequence HapticManager::reopenAfterCoolDown() {
    co_await waitSeconds(coolDown);
    readyAftercoolDown = true;
}

} // namespace game
