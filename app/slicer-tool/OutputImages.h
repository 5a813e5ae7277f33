#pragma once
// Where a written model finds the images its input held inside it (as a GLB holds its
// textures): inside the output where its format holds images, else in files beside it named
// after it ("crate-0.png").

#include "ModelFormat.h"
#include "Warnings.h"

#include "Model.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

class OutputImages {
public:
    OutputImages(const std::vector<ModelImage>& images, const std::filesystem::path& output,
                 const ModelFormat& format);

    /// The path the output gives for `material`'s main texture `texture`: a file's path as it
    /// is; "*N", the input's image N, as the output's own image or as the file beside it; empty
    /// for an image the output cannot hold (raw texels, or no such image), with a note.
    std::string pathOf(const std::string& texture, const std::string& material);
    /// The images the output holds, in the order of their "*M" names.
    const std::vector<const ModelImage*>& inside() const { return inside_; }
    /// The files to write beside the output, with their images.
    const std::vector<std::pair<std::filesystem::path, const ModelImage*>>& beside() const {
        return beside_;
    }
    /// What the output drops of the images, one line per cause.
    std::vector<std::string> notes() const { return dropped_.lines(); }

private:
    std::string place(size_t index);

    const std::vector<ModelImage>& images_;
    std::filesystem::path output_;
    bool holdsImages_;
    std::map<size_t, std::string> placed_;
    std::vector<const ModelImage*> inside_;
    std::vector<std::pair<std::filesystem::path, const ModelImage*>> beside_;
    Warnings dropped_;
};
