// The web build leaves model import out (the game's scenes use no model files): a model
// reference is refused with the file's name.
#include "platform/render/ModelFile.h"

#include "platform/core/SceneError.h"

#include <fmt/format.h>

namespace platform {

std::unique_ptr<Mesh> ModelFile::readMesh(const std::filesystem::path& file, const std::string&) {
    throw SceneError(fmt::format("{}: model files cannot be read in the web build", file.string()));
}

} // namespace platform
