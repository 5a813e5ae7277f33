#pragma once
// Where the gameplay objects that upgrade slots 0 and 1 drive (the blade, the spawner) hear of
// purchases. Progression cannot name them, so each registers itself here when it is created;
// a purchase then notifies the live listener of its slot, or nothing when there is none (a
// scene without a blade, say).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <functional>

namespace game {

class UpgradeListeners {
public:
    /// The slots whose purchases are announced.
    static constexpr int slotCount = 2;

    /// From now on `onPurchase` hears the purchases of the upgrade in `slot`, in place of any
    /// listener before, until `owner` is destroyed.
    static void listen(int slot, platform::Component& owner, std::function<void()> onPurchase);
    /// Calls the listener of `slot` if its owner is alive.
    static void notify(int slot);

private:
    struct Listener {
        platform::Ref<platform::Component> owner;
        std::function<void()> onPurchase;
    };

    static inline std::array<Listener, slotCount> listeners_;
};

} // namespace game
