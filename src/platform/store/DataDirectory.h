#pragma once
// Where the game keeps its files between runs: a folder given by the user, else the game's folder
// under the XDG data home ($XDG_DATA_HOME, or ~/.local/share). Resolved once; created on demand.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DataDirectory {
public:
    /// `chosen` (for example from --data-dir) wins when not empty; otherwise the XDG rules apply.
    explicit DataDirectory(std::filesystem::path chosen,
                           std::string_view gameFolder = "painting-game");

    /// The folder; empty when no folder could be found (no $XDG_DATA_HOME and no $HOME).
    const std::filesystem::path& path() const { return path_; }
    /// `name` inside the folder.
    std::filesystem::path file(std::string_view name) const { return path_ / name; }
    /// Creates the folder and its parents if missing. Returns an empty string on success, else
    /// a message naming the folder and the reason.
    std::string create() const;

private:
    std::filesystem::path path_;
};

} // namespace platform
