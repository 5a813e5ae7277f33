#pragma once
// Arithmetic on the store's 32-bit values that saturates at the ends of their range instead of
// wrapping, so that money, prices and levels never overflow into nonsense (a million added to
// nearly the largest money stays the largest money, not a debt).

#include "platform/store/PrefsStore.h"

#include <cstdint>
#include <string_view>

namespace game {

class StoredValue {
public:
    /// Stores the value of `key` plus `amount`, held to the 32-bit range, and returns it.
    static int32_t add(platform::PrefsStore& store, std::string_view key, int64_t amount);
    /// `value` held to the 32-bit range.
    static int32_t saturate(int64_t value);
    /// The stored money; below 0 (a damaged store) it reads as 0.
    static int32_t money(platform::PrefsStore& store);
    /// Stores money() plus `amount`, held to the 32-bit range, and returns it.
    static int32_t addMoney(platform::PrefsStore& store, int64_t amount);
};

} // namespace game
