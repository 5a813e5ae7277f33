/*
 * Turns a tree of scene objects into an assimp scene and exports it through a staged file system,
 * whose commit comes only once the export has succeeded. SceneBuilder walks the tree, collecting
 * meshes and materials while it makes the nodes; converting the materials then settles where their
 * images go. Holdings walks the same tree to tell what the chosen format drops, and those notes
 * are returned with the builder's and the images' own. The order matters: the material list exists
 * only after the walk, and the list of planned files only after the materials are converted.
 */
#include "ModelWriter.h"

#include "OutputImages.h"
#include "StagedFileSystem.h"

#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

#include <assimp/Exporter.hpp>
#include <assimp/IOStream.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

using platform::GameObject;
using platform::Material;
using platform::Mesh;

aiVector3D toAi(platform::Vec3 v) {
    return {v.x, v.y, v.z};
}

aiString toAiString(const std::string& text) {
    return aiString(text);
}

// Assimp has no mode for mirroring once, so it is written as clamping.
aiTextureMapMode toAi(platform::WrapMode mode) {
    switch (mode) {
    case platform::WrapMode::Clamp:
    case platform::WrapMode::MirrorOnce:
        return aiTextureMapMode_Clamp;
    case platform::WrapMode::Mirror:
        return aiTextureMapMode_Mirror;
    case platform::WrapMode::Repeat:
        break;
    }
    return aiTextureMapMode_Wrap;
}

// The material is owned by the scene it is put in. A null `material` gives a white one named
// "Default", for submeshes without a material of their own.
aiMaterial* toAi(const Material* material, OutputImages& images) {
    auto* out = new aiMaterial();
    aiString name = toAiString(material ? material->name() : "Default");
    out->AddProperty(&name, AI_MATKEY_NAME);
    platform::Rgba c = material ? material->color() : platform::Rgba{1, 1, 1, 1};
    aiColor4D color(c.r, c.g, c.b, c.a);
    // The colour goes under both keys because formats differ in the one they use: glTF has a base
    // colour, OBJ a diffuse one.
    out->AddProperty(&color, 1, AI_MATKEY_COLOR_DIFFUSE);
    out->AddProperty(&color, 1, AI_MATKEY_BASE_COLOR);
    const platform::Texture* texture = material ? material->mainTexture() : nullptr;
    // Asking for the path also records the image as one to be written, so this must run before
    // inside() or beside() is read. An empty answer leaves the material without a texture.
    std::string file = texture ? images.pathOf(texture->name(), material->name()) : "";
    if (!file.empty()) {
        aiString path = toAiString(file);
        out->AddProperty(&path, AI_MATKEY_TEXTURE(aiTextureType_DIFFUSE, 0));
        int u = toAi(texture->wrapModeU());
        int v = toAi(texture->wrapModeV());
        out->AddProperty(&u, 1, AI_MATKEY_MAPPINGMODE_U(aiTextureType_DIFFUSE, 0));
        out->AddProperty(&v, 1, AI_MATKEY_MAPPINGMODE_V(aiTextureType_DIFFUSE, 0));
    }
    return out;
}

// Makes a plain array for an assimp structure, which frees it with delete[]; the vector's own
// storage could not be handed over.
template <class T>
T* copyOf(const std::vector<T>& values) {
    T* out = new T[values.size()];
    std::ranges::copy(values, out);
    return out;
}

// The vertices of one submesh, renumbered in the order its indices first use them.
struct SubMeshVertices {
    // For each new vertex, the index of the mesh's vertex it is copied from; its size is the
    // submesh's vertex count.
    std::vector<int32_t> sources;
    std::vector<unsigned> indices;

    // A mesh's submeshes share its vertices, while each aiMesh has its own, so only those used are
    // taken. Indices 7 3 9 9 3 8 give the sources 7 3 9 8 and the new indices 0 1 2 2 1 3.
    SubMeshVertices(const Mesh& mesh, int subMesh) {
        std::vector<int32_t> read;
        mesh.getIndices(subMesh, read);
        std::vector<int32_t> renumbered(static_cast<size_t>(mesh.vertexCount()), -1);
        for (int32_t index : read) {
            // By reference, so that the number given below is remembered for later uses of the
            // vertex; -1 marks one not met yet. An index outside the mesh throws
            // std::out_of_range.
            int32_t& number = renumbered.at(static_cast<size_t>(index));
            if (number < 0) {
                number = static_cast<int32_t>(sources.size());
                sources.push_back(index);
            }
            indices.push_back(static_cast<unsigned>(number));
        }
    }

    template <class T, class Convert>
    T* gather(const std::vector<T>& values, Convert convert) const {
        T* out = new T[sources.size()];
        for (size_t i = 0; i < sources.size(); ++i)
            out[i] = convert(values[static_cast<size_t>(sources[i])]);
        return out;
    }
};

// Fills the vertex arrays of `out`, all of `part`'s length and in its order, so that one index
// fits each of them. A stream the mesh lacks stays null, which is how assimp knows it is absent.
void writeStreams(const Mesh& mesh, const SubMeshVertices& part, aiMesh& out) {
    const size_t count = part.sources.size();
    out.mNumVertices = static_cast<unsigned>(count);
    out.mVertices = new aiVector3D[count];
    out.mNormals = mesh.normals().empty() ? nullptr : new aiVector3D[count];
    // Tangents are written only along with normals, since the bitangent is computed from both.
    bool tangents = !mesh.tangents().empty() && out.mNormals;
    out.mTangents = tangents ? new aiVector3D[count] : nullptr;
    out.mBitangents = tangents ? new aiVector3D[count] : nullptr;
    if (!mesh.colors().empty())
        out.mColors[0] = new aiColor4D[count];
    std::vector<platform::Vec4> uvs;
    for (int channel = 0; channel < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++channel) {
        int dimension = mesh.uvDimension(channel);
        if (dimension == 0)
            continue;
        out.mTextureCoords[channel] = new aiVector3D[count];
        // Assimp keeps three components per coordinate, so a channel of four is written as three
        // and its last one is lost.
        out.mNumUVComponents[channel] = static_cast<unsigned>(std::min(dimension, 3));
    }
    for (size_t i = 0; i < count; ++i) {
        size_t source = static_cast<size_t>(part.sources[i]);
        out.mVertices[i] = toAi(mesh.vertices()[source]);
        if (out.mNormals)
            out.mNormals[i] = toAi(mesh.normals()[source]);
        if (tangents) {
            platform::Vec4 t = mesh.tangents()[source];
            platform::Vec3 n = mesh.normals()[source];
            out.mTangents[i] = toAi(platform::Vec3(t));
            // The tangent's w carries the handedness, which assimp has no field for; the
            // bitangent's direction keeps it. With n = (0, 0, 1), t = (1, 0, 0) and w = -1 the
            // cross product (0, 1, 0) becomes (0, -1, 0).
            out.mBitangents[i] = toAi(glm::cross(n, platform::Vec3(t)) * t.w);
        }
        if (out.mColors[0]) {
            platform::Rgba c = mesh.colors()[source];
            out.mColors[0][i] = aiColor4D(c.r, c.g, c.b, c.a);
        }
    }
    for (int channel = 0; channel < AI_MAX_NUMBER_OF_TEXTURECOORDS; ++channel) {
        if (!out.mTextureCoords[channel])
            continue;
        // Read once per channel, outside the vertex loop, because getUVs fills the whole channel;
        // `uvs` is used again for the next one.
        mesh.getUVs(channel, uvs);
        for (size_t i = 0; i < count; ++i) {
            platform::Vec4 uv = uvs[static_cast<size_t>(part.sources[i])];
            out.mTextureCoords[channel][i] = aiVector3D(uv.x, uv.y, uv.z);
        }
    }
}

// `material` is an index into the scene's material list. The caller makes sure that the submesh
// consists of triangles, as the indices are cut into threes here.
aiMesh* toAi(const Mesh& mesh, int subMesh, unsigned material, const std::string& name) {
    SubMeshVertices part(mesh, subMesh);
    auto* out = new aiMesh();
    out->mName = toAiString(name);
    out->mMaterialIndex = material;
    out->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    writeStreams(mesh, part, *out);
    out->mNumFaces = static_cast<unsigned>(part.indices.size() / 3);
    out->mFaces = new aiFace[out->mNumFaces];
    for (unsigned f = 0; f < out->mNumFaces; ++f) {
        out->mFaces[f].mNumIndices = 3;
        out->mFaces[f].mIndices = new unsigned[3];
        std::copy_n(part.indices.begin() + 3 * f, 3, out->mFaces[f].mIndices);
    }
    return out;
}

// A compressed image: mWidth bytes of its own file format, mHeight 0.
aiTexture* toAi(const ModelImage& image) {
    auto* out = new aiTexture();
    out->mWidth = static_cast<unsigned>(image.bytes.size());
    out->mHeight = 0;
    // Rounds up to whole texels of four bytes: 10 bytes need (10 + 3) / 4 = 3 texels, where plain
    // division would give 2 and the copy would run past the end.
    out->pcData = new aiTexel[(image.bytes.size() + sizeof(aiTexel) - 1) / sizeof(aiTexel)];
    std::memcpy(out->pcData, image.bytes.data(), image.bytes.size());
    // One byte less than the array holds, so that the terminator set by aiTexture's constructor
    // stays when the extension is too long.
    std::strncpy(out->achFormatHint, image.extension.c_str(), HINTMAXTEXTURELEN - 1);
    return out;
}

// Collects the meshes and materials of a tree into assimp's lists, as the nodes are made.
struct SceneBuilder {
    explicit SceneBuilder(OutputImages& placed) : images(placed) {}

    OutputImages& images;
    std::vector<aiMesh*> meshes;
    // In the order of first use; a material's position is the index its meshes carry. A null entry
    // stands for submeshes without a material.
    std::vector<const Material*> materials;
    std::vector<std::string> skipped;

    // Materials are told apart by address, not by content: two equal ones stay two, and one shared
    // by several objects is written once. Null is looked up like the others, so it takes one entry
    // at most.
    unsigned materialIndex(const Material* material) {
        auto found = std::ranges::find(materials, material);
        if (found != materials.end())
            return static_cast<unsigned>(found - materials.begin());
        materials.push_back(material);
        return static_cast<unsigned>(materials.size() - 1);
    }

    // Adds an aiMesh for each triangle submesh of the object and lists their indices in `node`. An
    // object without a readable mesh leaves the node as it was made, with no meshes.
    void addMeshes(const GameObject& object, aiNode& node) {
        auto* filter = object.getComponent<platform::MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh || !mesh->isReadable())
            return;
        std::vector<Material*> slots;
        if (auto* renderer = object.getComponent<platform::MeshRenderer>())
            renderer->getSharedMaterials(slots);
        std::vector<unsigned> added;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            if (mesh->topology(s) != platform::Topology::Triangles) {
                skipped.push_back(fmt::format("submesh {} of \"{}\" is not made of triangles and "
                                              "is not written",
                                              s, object.name()));
                continue;
            }
            // A renderer may have fewer slots than the mesh has submeshes, or be absent; the
            // submeshes left over get the null material.
            const Material* material = s < static_cast<int>(slots.size()) ? slots[s] : nullptr;
            // Taken before the mesh is appended, when the size is the index it is about to get.
            added.push_back(static_cast<unsigned>(meshes.size()));
            meshes.push_back(toAi(*mesh, s, materialIndex(material), object.name()));
        }
        node.mNumMeshes = static_cast<unsigned>(added.size());
        node.mMeshes = added.empty() ? nullptr : copyOf(added);
    }

    // Makes the node and, by recursion, those below it. They are raw pointers until the root is
    // put in the scene, whose destruction frees the tree.
    aiNode* node(const GameObject& object) {
        auto* out = new aiNode(object.name());
        const platform::Transform& transform = object.transform();
        platform::Quat r = transform.localRotation();
        out->mTransformation =
            aiMatrix4x4(toAi(transform.localScale()), aiQuaternion(r.w, r.x, r.y, r.z),
                        toAi(transform.localPosition()));
        addMeshes(object, *out);
        const auto& children = object.transform().children();
        out->mNumChildren = static_cast<unsigned>(children.size());
        out->mChildren = children.empty() ? nullptr : new aiNode*[children.size()];
        for (size_t i = 0; i < children.size(); ++i) {
            out->mChildren[i] = node(children[i]->gameObject());
            // Assimp's nodes also point upwards, and a child cannot set this itself as it is made
            // without knowing its parent.
            out->mChildren[i]->mParent = out;
        }
        return out;
    }

    // Meant for one call per builder, since the lists are not cleared. The nodes come first
    // because making them fills the mesh and material lists copied below.
    std::unique_ptr<aiScene> scene(const GameObject& root) {
        auto scene = std::make_unique<aiScene>();
        scene->mRootNode = node(root);
        scene->mNumMeshes = static_cast<unsigned>(meshes.size());
        scene->mMeshes = copyOf(meshes);
        // A tree with no submesh to write still gets one material, the default.
        if (materials.empty())
            materials.push_back(nullptr);
        scene->mNumMaterials = static_cast<unsigned>(materials.size());
        scene->mMaterials = new aiMaterial*[materials.size()];
        for (size_t i = 0; i < materials.size(); ++i)
            scene->mMaterials[i] = toAi(materials[i], images);
        // Read only after the loop above, in which the materials' textures are placed.
        const std::vector<const ModelImage*>& inside = images.inside();
        scene->mNumTextures = static_cast<unsigned>(inside.size());
        scene->mTextures = inside.empty() ? nullptr : new aiTexture*[inside.size()];
        for (size_t i = 0; i < inside.size(); ++i)
            scene->mTextures[i] = toAi(*inside[i]);
        return scene;
    }
};

// What the model holds that a format may drop.
struct Holdings {
    int nodes = 0;
    // Set by a node below the root that has children or a pose of its own. A root with plain
    // children at the identity leaves it false, as dropping that hierarchy moves nothing.
    bool posedOrNested = false;
    int materials = 0;
    bool wrapModes = false;
    bool tangents = false;
    bool colors = false;
    bool normals = false;
    // The highest channel in use plus one, not the number in use: channels 0 and 2 give 3.
    int uvChannels = 0;

    void add(const GameObject& object, bool isRoot) {
        ++nodes;
        const platform::Transform& t = object.transform();
        posedOrNested = posedOrNested || (!isRoot && t.childCount() > 0) ||
                        (!isRoot && (t.localPosition() != platform::Vec3(0.0f) ||
                                     t.localScale() != platform::Vec3(1.0f) ||
                                     t.localRotation() != platform::Quat(1, 0, 0, 0)));
        // The same condition as in SceneBuilder::addMeshes, so a mesh that is not exported adds
        // nothing to the notes.
        if (auto* filter = object.getComponent<platform::MeshFilter>();
            filter && filter->sharedMesh() && filter->sharedMesh()->isReadable()) {
            const Mesh& mesh = *filter->sharedMesh();
            tangents = tangents || !mesh.tangents().empty();
            colors = colors || !mesh.colors().empty();
            normals = normals || !mesh.normals().empty();
            for (int c = 0; c < Mesh::uvChannelCount; ++c)
                uvChannels = mesh.uvDimension(c) > 0 ? std::max(uvChannels, c + 1) : uvChannels;
        }
        for (const platform::Transform* child : t.children())
            add(child->gameObject(), false);
    }

    // Takes the builder's list, where each material stands once. The null entry is passed over:
    // the default material is not the model's, so losing it is not reported.
    void addMaterials(const std::vector<const Material*>& used) {
        for (const Material* material : used) {
            materials += material ? 1 : 0;
            const platform::Texture* texture = material ? material->mainTexture() : nullptr;
            wrapModes =
                wrapModes || (texture && (texture->wrapModeU() != platform::WrapMode::Repeat ||
                                          texture->wrapModeV() != platform::WrapMode::Repeat));
        }
    }

    // One note for each thing that is both held and not kept; empty when the format keeps
    // everything looked at here.
    std::vector<std::string> droppedBy(const ModelFormat& format) const {
        std::vector<std::string> out;
        auto drops = [&out, &format](bool held, bool kept, std::string what) {
            if (held && !kept)
                out.push_back(fmt::format("{} drops {}", format.extension, what));
        };
        drops(
            posedOrNested, format.hierarchy,
            fmt::format("the node hierarchy ({} nodes): positions are written in the root's frame",
                        nodes));
        drops(nodes > 1, format.nodeNames, "the node names");
        drops(materials > 0, format.materials,
              materials == 1 ? std::string("the material")
                             : fmt::format("the {} materials", materials));
        // Without materials there are no textures either, and the note above has already told of
        // the loss.
        drops(wrapModes && format.materials, format.textureWrapModes,
              "the textures' wrap modes (they read as repeating)");
        drops(normals, format.vertexNormals, "the vertex normals (it keeps one normal per face)");
        drops(tangents, format.tangents, "the tangents");
        drops(colors, format.colors, "the vertex colours");
        // The comparison already says whether something is lost, hence the constant false. Three
        // channels written as OBJ, which keeps one, give "texture channels beyond the first 1 of
        // 3".
        drops(uvChannels > format.uvChannels, false,
              format.uvChannels == 0 ? std::string("the texture coordinates")
                                     : fmt::format("texture channels beyond the first {} of {}",
                                                   format.uvChannels, uvChannels));
        return out;
    }
};

// Write counts items of one byte here, so anything short of the full size is a failure. The stream
// is deleted on leaving, also by the exception.
void writeStaged(StagedFileSystem& staged, const std::filesystem::path& path,
                 const std::vector<unsigned char>& bytes) {
    std::unique_ptr<Assimp::IOStream> stream(staged.Open(path.string().c_str(), "wb"));
    if (!stream || stream->Write(bytes.data(), 1, bytes.size()) != bytes.size())
        throw std::runtime_error(fmt::format("{}: cannot be written", path.string()));
}

// PLY and STL exporters write meshes as they are, without their nodes' poses.
unsigned preprocessing(const ModelFormat& format) {
    // `exporter` is a plain char pointer, so the string_view is needed to compare the text and not
    // the address. The step applies each node's transform to its vertices.
    return format.exporter == std::string_view("plyb") ||
                   format.exporter == std::string_view("stlb")
               ? aiProcess_PreTransformVertices
               : 0u;
}

// The images beside the output, the format's own side file, and the output last.
std::vector<std::filesystem::path> filesWritten(const OutputImages& placed,
                                                const std::filesystem::path& file,
                                                const ModelFormat& format) {
    std::vector<std::filesystem::path> out;
    for (const auto& [path, image] : placed.beside())
        out.push_back(path);
    if (std::filesystem::path side = format.sideFileOf(file); !side.empty())
        out.push_back(side);
    out.push_back(file);
    return out;
}

} // namespace

std::vector<std::string> ModelWriter::write(const GameObject& root,
                                            const std::vector<ModelImage>& images,
                                            const std::filesystem::path& file,
                                            const ModelFormat& format) {
    OutputImages placed(images, file, format);
    SceneBuilder builder(placed);
    std::unique_ptr<aiScene> scene = builder.scene(root);
    Holdings holdings;
    // The root is marked so that its own pose and its having children do not count as a hierarchy.
    holdings.add(root, true);
    // Possible only after scene(), which fills the list.
    holdings.addMaterials(builder.materials);
    std::vector<std::string> notes = holdings.droppedBy(format);
    notes.insert(notes.end(), builder.skipped.begin(), builder.skipped.end());
    std::vector<std::string> imageNotes = placed.notes();
    notes.insert(notes.end(), imageNotes.begin(), imageNotes.end());

    Assimp::Exporter exporter;
    // Given the full list of planned files in advance, which is why the scene had to be built
    // first: its materials decide the images beside the output.
    auto files = std::make_unique<StagedFileSystem>(filesWritten(placed, file, format));
    // Taken before release() empties the pointer, and valid as long as `exporter` lives.
    StagedFileSystem& staged = *files;
    exporter.SetIOHandler(files.release()); // the exporter owns it from here
    for (const auto& [path, image] : placed.beside())
        writeStaged(staged, path, image->bytes);
    if (exporter.Export(scene.get(), format.exporter, file.string(), preprocessing(format)) !=
        AI_SUCCESS) {
        // A file outside the plan explains the failure better than assimp's own message, so it is
        // named when there is one.
        std::string reason =
            staged.unplanned().empty()
                ? exporter.GetErrorString()
                : fmt::format("the exporter would also write {}", staged.unplanned().string());
        throw std::runtime_error(fmt::format("{}: cannot be written: {}", file.string(), reason));
    }
    // Reached only when the images and the export were all written; each failure above throws
    // before it.
    staged.commit(file);
    return notes;
}

// Tells what write() would write, without a scene or an export, by placing the same images from
// the materials as read.
std::vector<std::filesystem::path> ModelWriter::files(const std::vector<ModelMaterial>& materials,
                                                      const std::vector<ModelImage>& images,
                                                      const std::filesystem::path& file,
                                                      const ModelFormat& format) {
    OutputImages placed(images, file, format);
    for (const ModelMaterial& material : materials)
        placed.pathOf(material.mainTexture, material.name);
    return filesWritten(placed, file, format);
}
