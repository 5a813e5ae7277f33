#include "InputFiles.h"

#include <algorithm>
#include <string>

InputFiles::InputFiles(const std::filesystem::path& model)
    : folder_(model.parent_path()), files_{model} {}

void InputFiles::add(const Model& model) {
    files_.insert(files_.end(), model.files.begin(), model.files.end());
    // A texture's path is relative to the model's folder; "*N" names an image inside the model
    // and a URI no file.
    for (const ModelMaterial& material : model.materials) {
        const std::string& texture = material.mainTexture;
        if (!texture.empty() && texture[0] != '*' && texture.find("://") == std::string::npos)
            files_.push_back(folder_ / texture);
    }
}

std::optional<std::filesystem::path> InputFiles::sameAs(const std::filesystem::path& file) const {
    auto found = std::ranges::find_if(files_, [&file](const std::filesystem::path& input) {
        std::error_code missing;
        return std::filesystem::equivalent(file, input, missing);
    });
    if (found == files_.end())
        return std::nullopt;
    return *found;
}
