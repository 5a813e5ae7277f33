#pragma once
// Checks a file named by outside input before anything opens it: a folder, a FIFO (which would
// block the reader), a name too long, a loop of links or a folder without access are reported,
// never thrown by the file system layer.

#include <filesystem>
#include <string>

namespace platform {

class InputFile {
public:
    /// True when nothing is at `file` (following links); never throws.
    static bool missing(const std::filesystem::path& file);
    /// Why `file` cannot be read as a regular file ("missing file", "a folder; expected a
    /// regular file", "cannot be reached: File name too long"); empty when it can.
    static std::string problem(const std::filesystem::path& file);
};

} // namespace platform
