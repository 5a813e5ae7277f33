/*
 * Settles where the game's data lives when constructed, but touches the disk only in create(). If
 * no place can be found the path stays empty, and create() reports that.
 */
#include "platform/store/DataDirectory.h"

#include <fmt/format.h>

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

// The XDG base directory rules: a relative $XDG_DATA_HOME is invalid and ignored.
std::filesystem::path xdgDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return xdg;
    const char* home = std::getenv("HOME");
    // An empty $HOME counts as unset; it would otherwise give a relative path.
    if (home && *home)
        return std::filesystem::path(home) / ".local" / "share";
    return {};
}

} // namespace

// A chosen directory is used as it is, without gameFolder added.
DataDirectory::DataDirectory(std::filesystem::path chosen, std::string_view gameFolder) {
    if (!chosen.empty()) {
        path_ = std::move(chosen);
        return;
    }
    std::filesystem::path home = xdgDataHome();
    if (!home.empty())
        path_ = home / gameFolder;
}

std::string DataDirectory::create() const {
    if (path_.empty())
        return "no data directory: neither $XDG_DATA_HOME nor $HOME is set; use --data-dir";
    std::error_code error;
    // A directory that already exists is not an error, so create() may be called repeatedly.
    std::filesystem::create_directories(path_, error);
    if (error)
        return fmt::format("cannot create the data directory {}: {}", path_.string(),
                           error.message());
    return {};
}

} // namespace platform
