#pragma once
// Reads a JSON file. A file that is missing, cannot be reached, is no regular file (a folder, a
// FIFO), is malformed or nests deeper than maxDepth throws SceneError naming the file and, for
// malformed JSON (a number beyond the range of a double included) and for nesting, the line and
// column.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform {

class JsonFile {
public:
    /// The deepest nesting of arrays and objects a file may have. A scene nests three levels
    /// per generation of children, so this allows hierarchies about 80 objects deep; it keeps
    /// the recursive walks over objects and values far from the end of the stack.
    static constexpr int maxDepth = 256;

    static nlohmann::json read(const std::filesystem::path& file);
    /// Parses `text` as if read from `file` (used by read, and by tests).
    static nlohmann::json parse(const std::string& text, const std::filesystem::path& file);
    /// Writes `json` indented, replacing the file through a temporary so that a failed write
    /// leaves the old file whole. Throws SceneError when the file cannot be written.
    static void write(const std::filesystem::path& file, const nlohmann::json& json);
};

} // namespace platform
