// Model files: the extension follows the content (binary glTF, glTF JSON, FBX, else OBJ), and
// the whole file is read as one mesh.

#include "FuzzText.h"
#include "support/TempDirectory.h"

#include "platform/render/ModelFile.h"

using namespace platform;

namespace {

std::string extensionFor(const std::string& text) {
    if (text.starts_with("glTF"))
        return ".glb";
    if (text.starts_with("Kaydara FBX Binary") || text.starts_with("; FBX"))
        return ".fbx";
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{')
        return ".gltf";
    return ".obj";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDirectory folder;
    std::string text = fuzzText(data, size);
    // Only this input lies in the folder, so what it refers to does not depend on earlier ones.
    std::filesystem::remove_all(folder.path() / "model");
    try {
        ModelFile::readMesh(folder.write("model/model" + extensionFor(text), text), "");
    } catch (const SceneError&) {
    }
    return 0;
}
