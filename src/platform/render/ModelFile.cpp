#include "platform/render/ModelFile.h"

#include "platform/core/SceneError.h"
#include "platform/scene/InputFile.h"

#include <assimp/DefaultIOSystem.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>

namespace platform {

namespace {

// Both formats we mostly read are right-handed, +Y up and wound counter-clockwise like our
// meshes, so nothing is flipped; assimp already turns glTF texture coordinates to a bottom-left
// origin, as OBJ has them. Smooth normals are made only for meshes that have none.
constexpr unsigned postProcessing = aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                    aiProcess_SortByPType | aiProcess_GenSmoothNormals |
                                    aiProcess_ValidateDataStructure;

constexpr int uvChannelsRead = 2;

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

void checkExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::ranges::find(ModelFile::extensions, extension) == ModelFile::extensions.end())
        throw SceneError(fmt::format("{}: model files must end in {}", file.string(),
                                     fmt::join(ModelFile::extensions, ", ")));
}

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

Mat4 toMat4(const aiMatrix4x4& m) {
    // assimp stores rows one after the other, glm columns.
    return glm::transpose(glm::make_mat4(&m.a1));
}

// A mesh of the file with the transform from its node to the node being read.
struct Placed {
    const aiMesh* mesh;
    Mat4 transform;
};

void collect(const aiScene& scene, const aiNode& node, const Mat4& transform,
             std::vector<Placed>& out) {
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        out.push_back({scene.mMeshes[node.mMeshes[i]], transform});
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        const aiNode& child = *node.mChildren[i];
        collect(scene, child, transform * toMat4(child.mTransformation), out);
    }
}

const aiNode* findNode(const aiNode& node, const std::string& name) {
    if (name == node.mName.C_Str())
        return &node;
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
        if (const aiNode* found = findNode(*node.mChildren[i], name))
            return found;
    }
    return nullptr;
}

void meshNodeNames(const aiNode& node, std::vector<std::string>& out) {
    if (node.mNumMeshes > 0)
        out.emplace_back(node.mName.C_Str());
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        meshNodeNames(*node.mChildren[i], out);
}

std::vector<Placed> placedMeshes(const aiScene& scene, const std::filesystem::path& file,
                                 const std::string& nodeName) {
    std::vector<Placed> placed;
    if (nodeName.empty()) {
        collect(scene, *scene.mRootNode, toMat4(scene.mRootNode->mTransformation), placed);
        return placed;
    }
    const aiNode* node = findNode(*scene.mRootNode, nodeName);
    if (!node) {
        std::vector<std::string> names;
        meshNodeNames(*scene.mRootNode, names);
        throw SceneError(fmt::format("{}: no mesh named \"{}\"; the file has: {}", file.string(),
                                     nodeName, fmt::join(names, ", ")));
    }
    collect(scene, *node, Mat4(1.0f), placed);
    return placed;
}

Vec3 toVec3(const aiVector3D& v) {
    return {v.x, v.y, v.z};
}

Rgba toRgba(const aiColor4D& c) {
    return {c.r, c.g, c.b, c.a};
}

Vec3 safeNormalize(Vec3 v) {
    float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}

// assimp keeps the bitangent instead of the handedness sign that our tangents carry in w.
Vec4 transformedTangent(const glm::mat3& linear, Vec3 normal, const aiVector3D& tangent,
                        const aiVector3D& bitangent) {
    Vec3 direction = safeNormalize(linear * toVec3(tangent));
    Vec3 side = linear * toVec3(bitangent);
    float handedness = glm::dot(glm::cross(normal, direction), side) < 0.0f ? -1.0f : 1.0f;
    return {direction, handedness};
}

// The vertex streams of the mesh being built; a stream is filled only when one of the meshes
// has it, with defaults for the meshes that lack it.
struct Streams {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec4> tangents;
    std::vector<Rgba> colors;
    std::array<std::vector<Vec3>, uvChannelsRead> uvs;
    bool hasTangents = false;
    bool hasColors = false;
    std::array<int, uvChannelsRead> uvDimensions{};

    explicit Streams(const std::vector<Placed>& placed) {
        for (const Placed& part : placed) {
            hasTangents = hasTangents || part.mesh->HasTangentsAndBitangents();
            hasColors = hasColors || part.mesh->HasVertexColors(0);
            for (int c = 0; c < uvChannelsRead; ++c) {
                if (part.mesh->HasTextureCoords(c))
                    uvDimensions[c] = std::max(
                        {uvDimensions[c], 2, static_cast<int>(part.mesh->mNumUVComponents[c])});
            }
        }
    }

    void append(const Placed& part) {
        const aiMesh& mesh = *part.mesh;
        const glm::mat3 linear(part.transform);
        const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
        for (unsigned i = 0; i < mesh.mNumVertices; ++i) {
            positions.push_back(Vec3(part.transform * Vec4(toVec3(mesh.mVertices[i]), 1.0f)));
            Vec3 normal = mesh.HasNormals() ? safeNormalize(normalMatrix * toVec3(mesh.mNormals[i]))
                                            : Vec3(0.0f);
            normals.push_back(normal);
            if (hasTangents)
                tangents.push_back(
                    mesh.HasTangentsAndBitangents()
                        ? transformedTangent(linear, normal, mesh.mTangents[i], mesh.mBitangents[i])
                        : Vec4(0.0f));
            if (hasColors)
                colors.push_back(mesh.HasVertexColors(0) ? toRgba(mesh.mColors[0][i])
                                                         : Rgba{1, 1, 1, 1});
            for (int c = 0; c < uvChannelsRead; ++c) {
                if (uvDimensions[c] > 0)
                    uvs[c].push_back(mesh.HasTextureCoords(c) ? toVec3(mesh.mTextureCoords[c][i])
                                                              : Vec3(0.0f));
            }
        }
    }

    void writeTo(Mesh& mesh) const {
        mesh.setVertices(positions);
        mesh.setNormals(normals);
        mesh.setTangents(tangents);
        mesh.setColors(colors);
        for (int c = 0; c < uvChannelsRead; ++c) {
            if (uvDimensions[c] == 3) {
                mesh.setUVs(c, std::span<const Vec3>(uvs[c]));
                continue;
            }
            std::vector<Vec2> flat(uvs[c].begin(), uvs[c].end());
            mesh.setUVs(c, std::span<const Vec2>(flat));
        }
    }
};

// Appends the triangles of `part`, whose vertices start at `first`; a mirroring transform
// turns the winding round so that the triangles keep facing along their normals.
void appendTriangles(const Placed& part, int32_t first, std::vector<int32_t>& indices) {
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    for (unsigned f = 0; f < part.mesh->mNumFaces; ++f) {
        const aiFace& face = part.mesh->mFaces[f];
        for (int corner : mirrored ? std::array{0, 2, 1} : std::array{0, 1, 2})
            indices.push_back(first + static_cast<int32_t>(face.mIndices[corner]));
    }
}

// The materials of `placed`, in the order of first use.
std::vector<unsigned> materialsInOrder(const std::vector<Placed>& placed) {
    std::vector<unsigned> materials;
    for (const Placed& part : placed) {
        if (std::ranges::find(materials, part.mesh->mMaterialIndex) == materials.end())
            materials.push_back(part.mesh->mMaterialIndex);
    }
    return materials;
}

// One submesh per material of `materials`; the vertices of each submesh lie together.
std::unique_ptr<Mesh> assemble(const std::vector<Placed>& placed,
                               const std::vector<unsigned>& materials) {
    Streams streams(placed);
    std::vector<std::vector<int32_t>> indices(materials.size());
    for (size_t m = 0; m < materials.size(); ++m) {
        for (const Placed& part : placed) {
            if (part.mesh->mMaterialIndex != materials[m])
                continue;
            appendTriangles(part, static_cast<int32_t>(streams.positions.size()), indices[m]);
            streams.append(part);
        }
    }
    auto mesh = std::make_unique<Mesh>();
    streams.writeTo(*mesh);
    mesh->setSubMeshCount(static_cast<int>(materials.size()));
    for (size_t m = 0; m < materials.size(); ++m)
        mesh->setIndices(static_cast<int>(m), indices[m], Topology::Triangles, false);
    return mesh;
}

// An assimp import held open while its scene is read; every file it opens is held to the
// model's folder and to `maxBytes`.
class Import {
public:
    Import(const std::filesystem::path& file, std::uintmax_t maxBytes) {
        checkRegularFile(file);
        checkSize(file, maxBytes);
        checkBinaryGltf(file);
        importer_.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                     aiPrimitiveType_POINT | aiPrimitiveType_LINE);
        auto files = std::make_unique<BoundedFileSystem>(
            std::filesystem::weakly_canonical(std::filesystem::absolute(file)).parent_path(),
            maxBytes);
        files_ = files.get();
        importer_.SetIOHandler(files.release()); // the importer owns it from here
        scene_ = importer_.ReadFile(file.string(), postProcessing);
        if (!files_->refused().empty())
            throw SceneError(fmt::format("{}: {}", file.string(), files_->refused()));
        if (!scene_)
            throw SceneError(fmt::format("{}: cannot read the model: {}", file.string(),
                                         importer_.GetErrorString()));
    }
    const aiScene& scene() const { return *scene_; }
    const BoundedFileSystem& files() const { return *files_; }

private:
    Assimp::Importer importer_;
    const BoundedFileSystem* files_ = nullptr;
    const aiScene* scene_ = nullptr;
};

WrapMode wrapMode(int mapMode) {
    switch (mapMode) {
    case aiTextureMapMode_Clamp:
    case aiTextureMapMode_Decal:
        return WrapMode::Clamp;
    case aiTextureMapMode_Mirror:
        return WrapMode::Mirror;
    default:
        return WrapMode::Repeat;
    }
}

// glTF files name their main texture the base colour, the others diffuse. A texture held in
// the file, whether named "*N" or by the name of the file it came from, becomes "*N".
ModelMaterial readMaterial(const aiScene& scene, const aiMaterial& material) {
    ModelMaterial out;
    out.name = material.GetName().C_Str();
    aiColor4D color;
    if (material.Get(AI_MATKEY_BASE_COLOR, color) == AI_SUCCESS ||
        material.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS)
        out.color = toRgba(color);
    for (aiTextureType type : {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE}) {
        aiString path;
        if (material.GetTexture(type, 0, &path) != AI_SUCCESS)
            continue;
        int image = scene.GetEmbeddedTextureAndIndex(path.C_Str()).second;
        out.mainTexture = image >= 0 ? fmt::format("*{}", image) : std::string(path.C_Str());
        int u = aiTextureMapMode_Wrap;
        int v = aiTextureMapMode_Wrap;
        material.Get(AI_MATKEY_MAPPINGMODE_U(type, 0), u);
        material.Get(AI_MATKEY_MAPPINGMODE_V(type, 0), v);
        out.wrapModeU = wrapMode(u);
        out.wrapModeV = wrapMode(v);
        break;
    }
    return out;
}

ModelNode readNode(const aiScene& scene, const aiNode& node) {
    ModelNode out;
    out.name = node.mName.C_Str();
    aiVector3D scale;
    aiQuaternion rotation;
    aiVector3D position;
    node.mTransformation.Decompose(scale, rotation, position);
    out.position = toVec3(position);
    out.rotation = Quat(rotation.w, rotation.x, rotation.y, rotation.z);
    out.scale = toVec3(scale);
    std::vector<Placed> placed;
    for (unsigned i = 0; i < node.mNumMeshes; ++i)
        placed.push_back({scene.mMeshes[node.mMeshes[i]], Mat4(1.0f)});
    if (!placed.empty()) {
        std::vector<unsigned> materials = materialsInOrder(placed);
        out.mesh = assemble(placed, materials);
        out.mesh->setName(out.name);
        out.materials.assign(materials.begin(), materials.end());
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        out.children.push_back(readNode(scene, *node.mChildren[i]));
    return out;
}

// A compressed image (its mHeight 0) is the bytes of its file, mWidth of them.
ModelImage readImage(const aiTexture& texture) {
    ModelImage out;
    if (texture.mHeight != 0)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(texture.pcData);
    out.bytes.assign(bytes, bytes + texture.mWidth);
    out.extension.assign(texture.achFormatHint, strnlen(texture.achFormatHint, HINTMAXTEXTURELEN));
    return out;
}

bool hasTriangles(const ModelNode& node) {
    return node.mesh || std::ranges::any_of(node.children, hasTriangles);
}

} // namespace

std::unique_ptr<Mesh> ModelFile::readMesh(const std::filesystem::path& file,
                                          const std::string& nodeName) {
    checkExtension(file);
    Import import(file, maxFileBytes);
    std::vector<Placed> placed = placedMeshes(import.scene(), file, nodeName);
    if (placed.empty())
        throw SceneError(fmt::format("{}: no triangles{}", file.string(),
                                     nodeName.empty() ? "" : " in \"" + nodeName + "\""));
    std::unique_ptr<Mesh> mesh = assemble(placed, materialsInOrder(placed));
    mesh->setName(nodeName.empty() ? file.stem().string() : nodeName);
    return mesh;
}

Model ModelFile::readModel(const std::filesystem::path& file) {
    Import import(file, maxModelBytes);
    const aiScene& scene = import.scene();
    Model model;
    for (unsigned i = 0; i < scene.mNumMaterials; ++i)
        model.materials.push_back(readMaterial(scene, *scene.mMaterials[i]));
    for (unsigned i = 0; i < scene.mNumTextures; ++i)
        model.images.push_back(readImage(*scene.mTextures[i]));
    model.root = readNode(scene, *scene.mRootNode);
    if (!hasTriangles(model.root))
        throw SceneError(fmt::format("{}: no triangles", file.string()));
    model.files = import.files().read();
    model.missingFiles = import.files().missing();
    return model;
}

} // namespace platform
