#pragma once
// Reads a JSON file. A file that is missing, cannot be reached, is no regular file (a folder, a
// FIFO) or is malformed throws SceneError naming the file and, for malformed JSON (a number
// beyond the range of a double included), the line and column.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform {

class JsonFile {
public:
    static nlohmann::json read(const std::filesystem::path& file);
    /// Parses `text` as if read from `file` (used by read, and by tests).
    static nlohmann::json parse(const std::string& text, const std::filesystem::path& file);
    /// Writes `json` indented, replacing the file through a temporary so that a failed write
    /// leaves the old file whole. Throws SceneError when the file cannot be written.
    static void write(const std::filesystem::path& file, const nlohmann::json& json);
};

} // namespace platform
