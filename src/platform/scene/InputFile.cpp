/*
 * Asks the file system what a path leads to, without opening it, and puts any obstacle into words
 * that callers append to their own messages.
 */
#include "platform/scene/InputFile.h"

namespace platform {

namespace {

std::string describe(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
    case file_type::directory:
        return "a folder; expected a regular file";
    case file_type::fifo:
        return "a FIFO; expected a regular file";
    case file_type::socket:
        return "a socket; expected a regular file";
    case file_type::block:
    case file_type::character:
        return "a device; expected a regular file";
    default:
        return "not a regular file";
    }
}

} // namespace

bool InputFile::missing(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload does not throw. A path that fails for another reason, such as denied
    // access, is not missing, and a link to nothing is.
    return std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found;
}

std::string InputFile::problem(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(file, error);
    // Absence is tested before the error, because status() may set the error for a missing file
    // too, which would then read as "cannot be reached".
    if (status.type() == std::filesystem::file_type::not_found)
        return "missing file";
    if (error)
        return "cannot be reached: " + error.message();
    if (status.type() != std::filesystem::file_type::regular)
        return describe(status.type());
    return {};
}

} // namespace platform
