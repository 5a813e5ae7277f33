#pragma once
// Reads a whole file into memory, refusing files above a size limit before reading them, so
// that a decoder never sees more bytes than its caller allows.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

class BoundedFile {
public:
    /// The bytes of `file`. Throws SceneError "FILE: cannot read the WHAT: ..." when the file
    /// cannot be opened or is longer than `maxBytes` (the message names `limitName`).
    static std::vector<uint8_t> read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                     std::string_view what, std::string_view limitName);
};

} // namespace platform
