#pragma once
// The files the tool reads a model from: the model, the files it refers to and the texture
// files its materials name. A file the tool would write must be none of them, by any path or
// link: they are compared as files (device and inode), not by name.

#include "Model.h"

#include <filesystem>
#include <optional>
#include <vector>

class InputFiles {
public:
    explicit InputFiles(const std::filesystem::path& model);

    /// Adds the files `model` (read from the model file) was read from and names as textures.
    void add(const Model& model);
    /// The input file that `file` is, or nothing when it is none of them (or does not exist).
    std::optional<std::filesystem::path> sameAs(const std::filesystem::path& file) const;

private:
    std::filesystem::path folder_;
    std::vector<std::filesystem::path> files_;
};
