/*
 * Loads a file in one piece, asking for its size first so that the limit is applied before memory
 * is allocated.
 */
#include "platform/core/BoundedFile.h"

#include "platform/core/SceneError.h"

#include <fmt/format.h>

#include <fstream>
#include <system_error>

namespace platform {

std::vector<uint8_t> BoundedFile::read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                       std::string_view what, std::string_view limitName) {
    std::error_code error;
    // The error_code overload reports failure by value, so that it can be rethrown as a
    // SceneError.
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throw SceneError(
            fmt::format("{}: cannot read the {}: {}", file.string(), what, error.message()));
    // A file of exactly `maxBytes` is accepted.
    if (size > maxBytes)
        throw SceneError(fmt::format("{}: cannot read the {}: the file has {} bytes, more than "
                                     "the limit of {} ({})",
                                     file.string(), what, size, maxBytes, limitName));
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Catches both a failed open and a file that shrank after its size was taken. An empty file
    // passes and gives an empty vector.
    if (!in || in.gcount() != static_cast<std::streamsize>(size))
        throw SceneError(
            fmt::format("{}: cannot read the {}: reading failed", file.string(), what));
    return bytes;
}

} // namespace platform
