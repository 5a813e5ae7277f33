/*
 * Counts open batches and tells the subscribed listeners when the count returns to zero, so with
 * two nested batches only the outer one's end notifies.
 */
#include "platform/core/ChangeBatch.h"

#include <algorithm>

namespace platform {

ChangeBatch::~ChangeBatch() {
    if (--depth_ > 0)
        return;
    for (Listener* listener : listeners_)
        listener->changeBatchClosed();
}

void ChangeBatch::subscribe(Listener& listener) {
    listeners_.push_back(&listener);
}

void ChangeBatch::unsubscribe(Listener& listener) {
    std::erase(listeners_, &listener);
}

} // namespace platform
