/*
 * Stores each progression event, then passes the stored copy to send().
 */
#include "platform/sdk/Analytics.h"

namespace platform {

void Analytics::progression(ProgressionStatus status, std::string id) {
    sent_.push_back({status, std::move(id)});
    send(sent_.back());
}

} // namespace platform
