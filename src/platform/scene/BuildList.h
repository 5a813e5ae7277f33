#pragma once
// The scenes of the build in build order, from assets/build.json: {"scenes": ["scenes/a.json"]}.
// A scene's name is its file name without the extension.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BuildList {
public:
    BuildList() = default;
    /// Reads `file`; a missing file gives an empty build, a malformed one throws SceneError.
    static BuildList read(const std::filesystem::path& file);

    int count() const { return static_cast<int>(scenes_.size()); }
    /// The scene file's path relative to the assets folder.
    const std::string& path(int index) const { return scenes_.at(static_cast<size_t>(index)); }
    std::string name(int index) const;
    std::optional<int> indexOf(std::string_view name) const;

private:
    std::vector<std::string> scenes_;
};

} // namespace platform
