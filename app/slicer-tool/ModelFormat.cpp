#include "ModelFormat.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace {

// What assimp's exporters write of each format (checked by the tool's round-trip tests).
constexpr std::array formats{
    ModelFormat{".gltf", "gltf2", true, true, true, true, true, true, true, true, 2, ".bin"},
    ModelFormat{".glb", "glb2", true, true, true, true, true, true, true, true, 2, ""},
    ModelFormat{".obj", "obj", false, true, true, false, false, true, false, false, 1, ".mtl"},
    ModelFormat{".ply", "plyb", false, false, false, false, false, true, false, true, 1, ""},
    ModelFormat{".stl", "stlb", false, false, false, false, false, false, false, false, 0, ""},
};

} // namespace

std::filesystem::path ModelFormat::sideFileOf(const std::filesystem::path& output) const {
    if (sideExtension.empty())
        return {};
    // The OBJ exporter puts the library's extension in place of the output's; the glTF
    // exporter in place of an exact ".gltf" only, else after the whole name ("OUT.GLTF.bin").
    std::string name = output.string();
    if (exporter == std::string_view("obj") || name.ends_with(extension))
        name.resize(name.size() - extension.size());
    return name + std::string(sideExtension);
}

// The table has static storage, so the span, like the pointers from of(), stays valid for the
// whole program.
std::span<const ModelFormat> ModelFormat::all() {
    return formats;
}

const ModelFormat* ModelFormat::of(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The parameter is unsigned char because tolower() is undefined for negative values, which a
    // plain char can hold.
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "part.GLB" finds the .glb entry; a name without an extension gives an empty string, which
    // matches none.
    auto found = std::ranges::find(formats, extension, &ModelFormat::extension);
    return found == formats.end() ? nullptr : &*found;
}
