/*
 * Limits haptics with a flag that playTheLightHaptics clears and a timed sequence sets again
 * coolDown seconds later.
 */
#include "feedback/HapticManager.h"

#include "platform/core/ComponentKind.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/PrefsStore.h"

namespace game {

using namespace platform;

const ComponentKind& HapticManager::staticKind() {
    static const ComponentKind kind = ComponentKind::define<HapticManager>("HapticManager")
                                          .field("coolDown", &HapticManager::coolDown);
    return kind;
}

void HapticManager::playTheLightHaptics() {
    // Requests during the cool-down are dropped, not queued, and do not prolong it.
    if (!readyAftercoolDown)
        return;
    readyAftercoolDown = false;
    startSequence(reopenAfterCoolDown());
    // A "VIBRATION" value other than 1 means no impact.
    if (PrefsStore::current().get("VIBRATION") == 1)
        Haptics::current().playMediumImpact();
}

Sequence HapticManager::reopenAfterCoolDown() {
    co_await waitSeconds(coolDown);
    readyAftercoolDown = true;
}

} // namespace game
