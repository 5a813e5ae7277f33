#pragma once
// Writes an object tree (mesh filters and renderers under one root) as a model file through
// assimp's exporters, whole or not at all: every file is written beside its place under a
// temporary name and renamed into place only once the export succeeded, the files beside the
// model first and the model last.

#include "ModelFormat.h"

#include "Model.h"
#include "platform/core/GameObject.h"

#include <filesystem>
#include <string>
#include <vector>

class ModelWriter {
public:
    /// Writes `root`'s tree to `file` in `format` (with the files the format puts beside it, as
    /// an OBJ's materials or a glTF's buffer); `images` are the input's own images that main
    /// textures named "*N" refer to. Returns what the format drops of this model, one line
    /// each. Throws std::runtime_error naming the file when the export or a write or rename
    /// fails; nothing is left behind then.
    static std::vector<std::string> write(const platform::GameObject& root,
                                          const std::vector<ModelImage>& images,
                                          const std::filesystem::path& file,
                                          const ModelFormat& format);
    /// Every file that write() writes for a model of `materials` and `images` to `file`: the
    /// files beside it, then `file`.
    static std::vector<std::filesystem::path> files(const std::vector<ModelMaterial>& materials,
                                                    const std::vector<ModelImage>& images,
                                                    const std::filesystem::path& file,
                                                    const ModelFormat& format);
};
