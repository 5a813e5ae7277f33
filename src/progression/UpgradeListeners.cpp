/*
 * Keeps one callback per slot, replaced by each new registration and called only while its owner
 * lives.
 */
#include "progression/UpgradeListeners.h"

#include <cassert>

namespace game {

void UpgradeListeners::listen(int slot, platform::Component& owner,
                              std::function<void()> onPurchase) {
    assert(slot >= 0 && slot < slotCount);
    listeners_[static_cast<size_t>(slot)] = {platform::Ref<platform::Component>(owner),
                                             std::move(onPurchase)};
}

void UpgradeListeners::notify(int slot) {
    assert(slot >= 0 && slot < slotCount);
    const Listener& listener = listeners_[static_cast<size_t>(slot)];
    // A slot never registered has no owner, so its empty function is not called, which would
    // throw.
    if (listener.owner)
        listener.onPurchase();
}

} // namespace game
