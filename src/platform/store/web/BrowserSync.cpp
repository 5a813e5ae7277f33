#include "platform/store/BrowserSync.h"

#include <emscripten.h>

#include <array>

namespace platform {

namespace {

// storeSync is the copier of web/browser-storage.js, in the same module scope.
EM_JS(void, requestCopy, (int atOnce), { storeSync.request(atOnce != 0); });

// Writes the reason of the failure not yet taken into `buffer`; returns 0 when there is none.
EM_JS(int, takeCopyFailure, (char* buffer, int size), {
    var reason = storeSync.takeFailure();
    if (!reason)
        return 0;
    stringToUTF8(reason, buffer, size);
    return 1;
});

} // namespace

void BrowserSync::afterCommit() {
    requestCopy(0);
}

void BrowserSync::now() {
    requestCopy(1);
}

std::string BrowserSync::takeFailure() {
    std::array<char, 512> buffer{};
    if (takeCopyFailure(buffer.data(), static_cast<int>(buffer.size())) == 0)
        return {};
    return buffer.data();
}

} // namespace platform
