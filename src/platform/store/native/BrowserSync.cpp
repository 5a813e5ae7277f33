#include "platform/store/BrowserSync.h"

namespace platform {

// Natively the store's file is on the disk once committed: there is nothing to copy.

void BrowserSync::afterCommit() {}

void BrowserSync::now() {}

std::string BrowserSync::takeFailure() {
    return {};
}

} // namespace platform
