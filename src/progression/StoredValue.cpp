/*
 * Adds in 64 bits and clamps the sum to 32 bits before storing it.
 */
#include "progression/StoredValue.h"

#include "progression/StoreKeys.h"

#include <algorithm>
#include <limits>

namespace game {

int32_t StoredValue::add(platform::PrefsStore& store, std::string_view key, int64_t amount) {
    // Widened before adding: 2147483000 + 1000000 would overflow 32 bits, but here it is clamped
    // to 2147483647.
    int32_t sum = saturate(int64_t{store.get(key)} + amount);
    store.set(key, sum);
    return sum;
}

int32_t StoredValue::money(platform::PrefsStore& store) {
    return std::max(store.get(StoreKeys::money), 0);
}

int32_t StoredValue::addMoney(platform::PrefsStore& store, int64_t amount) {
    // Starts from money(), so a stored -50 plus 20 gives 20.
    int32_t sum = saturate(int64_t{money(store)} + amount);
    store.set(StoreKeys::money, sum);
    return sum;
}

int32_t StoredValue::saturate(int64_t value) {
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(std::clamp<int64_t>(value, Limits::min(), Limits::max()));
}

} // namespace game
