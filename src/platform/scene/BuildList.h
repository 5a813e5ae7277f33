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
    /// Reads `file`; a missing file gives an empty build, one that cannot be read or is
    /// malformed throws SceneError.
    static BuildList read(const std::filesystem::path& file);

    int count() const { return static_cast<int>(scenes_.size()); }
    /// The scene file's path relative to the assets folder.
    const std::string& path(int index) const { return scenes_.at(static_cast<size_t>(index)); }
    std::string name(int index) const;
    std::optional<int> indexOf(std::string_view name) const;

    /// Why build index `index` cannot be opened, naming the build list and saying when it is
    /// missing or lists no scenes; empty when it can be.
    std::string refusal(int index) const;
    /// The same for the scene called `name`.
    std::string refusal(std::string_view name) const;

private:
    // What is wrong with the list as a whole ("FILE: missing"); empty when it lists scenes.
    std::string emptiness() const;

    std::filesystem::path file_;
    bool missing_ = false;
    std::vector<std::string> scenes_;
};

} // namespace platform
