#include "platform/render/ModelImport.h"

#include "platform/core/SceneError.h"
#include "platform/scene/InputFile.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace platform {

namespace {

// Both formats we mostly read are right-handed, +Y up and wound counter-clockwise like our
// meshes, so nothing is flipped; assimp already turns glTF texture coordinates to a bottom-left
// origin, as OBJ has them. Smooth normals are made only for meshes that have none.
constexpr unsigned postProcessing = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                    aiProcess_SortByPType | aiProcess_GenSmoothNormals |
                                    aiProcess_ValidateDataStructure;

// Lets assimp open only files in one folder or below it, of at most `maxBytes`, and remembers
// why it refused one.
class BoundedFileSystem : public Assimp::DefaultIOSystem {
public:
    BoundedFileSystem(std::filesystem::path folder, std::uintmax_t maxBytes)
        : folder_(std::move(folder)), maxBytes_(maxBytes) {}

    Assimp::IOStream* Open(const char* file, const char* mode) override {
        std::string reason = refusal(file);
        if (!reason.empty()) {
            refused_ = std::move(reason);
            return nullptr;
        }
        Assimp::IOStream* stream = DefaultIOSystem::Open(file, mode);
        if (stream && std::ranges::find(read_, file) == read_.end())
            read_.emplace_back(file);
        return stream;
    }
    // assimp's own check opens the file, which blocks on a FIFO; Open refuses what must not be
    // read. assimp reads a model without a file it refers to that is missing (an OBJ's material
    // library), so those are remembered once; the misses that directly follow one are assimp
    // looking for the same file under names it guesses, and are not.
    bool Exists(const char* file) const override {
        bool exists = !InputFile::missing(file);
        std::filesystem::path normal = std::filesystem::path(file).lexically_normal();
        if (!exists && !lastMissed_ && std::ranges::find(missing_, normal) == missing_.end())
            missing_.push_back(std::move(normal));
        lastMissed_ = !exists;
        return exists;
    }
    /// Why a file was refused; empty when none was.
    const std::string& refused() const { return refused_; }
    /// The files opened, in the order of their first opening.
    const std::vector<std::filesystem::path>& read() const { return read_; }
    /// The files asked for that were missing, in the order they were asked for.
    const std::vector<std::filesystem::path>& missing() const { return missing_; }

private:
    std::string refusal(const std::filesystem::path& file) const {
        std::error_code error;
        std::filesystem::path resolved =
            std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
        std::filesystem::path relative = resolved.lexically_relative(folder_);
        if (error || relative.empty() || *relative.begin() == "..")
            return fmt::format("refers to {}, outside the model's folder", file.string());
        // Opening a FIFO would block; a missing file is for assimp to report.
        if (!InputFile::missing(resolved)) {
            if (std::string problem = InputFile::problem(resolved); !problem.empty())
                return fmt::format("refers to {}: {}", file.string(), problem);
        }
        std::uintmax_t size = std::filesystem::file_size(resolved, error);
        if (!error && size > maxBytes_)
            return fmt::format("refers to {}, which has {} bytes, above the limit of {} MiB "
                               "for model files",
                               file.string(), size, maxBytes_ >> 20);
        return {};
    }

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
    std::string refused_;
    std::vector<std::filesystem::path> read_;
    mutable std::vector<std::filesystem::path> missing_;
    mutable bool lastMissed_ = false;
};

// Opening a FIFO or a device would block or read for ever; a missing file is for assimp to
// report.
void checkRegularFile(const std::filesystem::path& file) {
    if (InputFile::missing(file))
        return;
    if (std::string problem = InputFile::problem(file); !problem.empty())
        throw SceneError(fmt::format("{}: {}", file.string(), problem));
}

void checkSize(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!error && size > maxBytes)
        throw SceneError(fmt::format("{}: {} bytes, above the limit of {} MiB for model files",
                                     file.string(), size, maxBytes >> 20));
}

// assimp allocates the lengths that a binary glTF's header and chunks announce before it reads
// them, so they must fit in the file (whatever its extension: assimp also goes by content).
void checkBinaryGltf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    auto word = [&in]() -> std::optional<uint32_t> {
        unsigned char b[4];
        if (!in.read(reinterpret_cast<char*>(b), 4))
            return std::nullopt;
        return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    };
    std::optional<uint32_t> magic = word();
    if (!magic || std::memcmp(&*magic, "glTF", 4) != 0)
        return;
    std::uintmax_t size = std::filesystem::file_size(file);
    auto refuse = [&](std::uintmax_t at, std::optional<uint32_t> length) {
        std::string part = at == 0 ? "header" : fmt::format("chunk at byte {}", at);
        throw SceneError(
            length ? fmt::format("{}: cannot read the model: the binary glTF {} announces {} "
                                 "bytes, more than the file's {}",
                                 file.string(), part, *length, size)
                   : fmt::format("{}: cannot read the model: the binary glTF {} is cut short",
                                 file.string(), part));
    };
    word(); // the version
    std::optional<uint32_t> length = word();
    if (!length || *length > size)
        refuse(0, length);
    for (std::uintmax_t at = 12; at + 8 <= size;) {
        in.seekg(static_cast<std::streamoff>(at));
        std::optional<uint32_t> chunk = word();
        if (!chunk || *chunk > size - at - 8)
            refuse(at, chunk);
        at += 8 + *chunk;
    }
}

} // namespace

ModelImport::ModelImport(const std::filesystem::path& file, std::uintmax_t maxBytes)
    : importer_(std::make_unique<Assimp::Importer>()) {
    checkRegularFile(file);
    checkSize(file, maxBytes);
    checkBinaryGltf(file);
    importer_->SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                  aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    auto owned = std::make_unique<BoundedFileSystem>(
        std::filesystem::weakly_canonical(std::filesystem::absolute(file)).parent_path(), maxBytes);
    const BoundedFileSystem& files = *owned;
    importer_->SetIOHandler(owned.release()); // the importer owns it from here
    scene_ = importer_->ReadFile(file.string(), postProcessing);
    if (!files.refused().empty())
        throw SceneError(fmt::format("{}: {}", file.string(), files.refused()));
    if (!scene_)
        throw SceneError(fmt::format("{}: cannot read the model: {}", file.string(),
                                     importer_->GetErrorString()));
    files_ = files.read();
    missingFiles_ = files.missing();
}

ModelImport::~ModelImport() = default;

} // namespace platform
