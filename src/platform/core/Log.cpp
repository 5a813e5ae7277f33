/*
 * Stores log messages in order, echoing them to stderr on request, and counts them by level with a
 * scan of all entries.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace platform {

size_t Log::count(Level level) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [level](const Entry& e) { return e.level == level; }));
}

void Log::add(Level level, std::string message) {
    if (echo_) {
        const char* prefix = level == Level::Error     ? "error: "
                             : level == Level::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%s\n", prefix, message.c_str());
    }
    // Comes after the echo, because the move gives up the text that fprintf reads.
    entries_.push_back({level, std::move(message)});
}

} // namespace platform
