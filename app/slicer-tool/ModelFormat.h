#pragma once
// The model formats the slicer tool writes, picked by the output's extension, with what each
// keeps of a model so that the tool can say what it drops.

#include <filesystem>
#include <span>
#include <string_view>

struct ModelFormat {
    std::string_view extension;
    /// assimp's exporter id.
    const char* exporter;
    /// Whether the nodes are written as a tree with their poses; otherwise the positions are
    /// written in the root's frame.
    bool hierarchy;
    bool nodeNames;
    bool materials;
    bool textureWrapModes;
    /// Whether the file holds images of its own, as the input's embedded textures.
    bool images;
    bool vertexNormals;
    bool tangents;
    bool colors;
    int uvChannels;
    /// The extension of the file that assimp's exporter writes beside the model (an OBJ's
    /// material library, a glTF's buffer); empty for none.
    std::string_view sideExtension;

    /// The file the exporter writes beside `output`, named as it names it; empty for none.
    std::filesystem::path sideFileOf(const std::filesystem::path& output) const;

    static std::span<const ModelFormat> all();
    /// The format of `file`'s extension, without regard to case; nullptr for none.
    static const ModelFormat* of(const std::filesystem::path& file);
};
