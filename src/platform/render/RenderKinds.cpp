/*
 * Connects the render library to the scene system: component kinds go into the KindRegistry, while
 * loaders and the mesh embedding go into Assets, keyed by asset type. Assets later calls these
 * functions on demand, so nothing is loaded during registration. Some loaders keep a reference to
 * the Assets they are registered with and call back into it.
 */
#include "platform/render/RenderKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshJson.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelFile.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Assets.h"

namespace platform {

namespace {

void registerLoaders(Assets& assets) {
    assets.addLoader(typeid(Mesh), [](const std::string& path, const std::filesystem::path& file) {
        // The prefix has 8 characters, so "builtin:cube" asks for "cube". An unknown name yields a
        // null pointer here, not an exception.
        if (path.starts_with("builtin:"))
            return std::unique_ptr<Object>(ProceduralMeshes::create(path.substr(8)));
        // Only the part name is taken from the path, since the file comes without it:
        // "a.obj#Wheel" gives "Wheel". A path with no mark, or with nothing after it, gives an
        // empty name.
        size_t mark = path.find('#');
        return std::unique_ptr<Object>(ModelFile::readMesh(
            file, mark == std::string::npos ? std::string() : path.substr(mark + 1)));
    });
    assets.addLoader(typeid(Texture), [](const std::string&, const std::filesystem::path& file) {
        return std::unique_ptr<Object>(Texture::read(file));
    });
    // A sprite shows the whole of the texture read from the same file.
    assets.addLoader(
        typeid(Sprite), [&assets](const std::string& path, const std::filesystem::path&) {
            // Loading through Assets by the same path shares one Texture with other users of that
            // path; the two assets stay apart because loaded assets are keyed by type as well as
            // path.
            return std::unique_ptr<Object>(std::make_unique<Sprite>(*assets.load<Texture>(path)));
        });
    assets.addLoader(typeid(Material),
                     [&assets](const std::string&, const std::filesystem::path& file) {
                         return std::unique_ptr<Object>(Material::read(file, assets));
                     });
}

// Meshes made at run time go with the scene format while they can still be read.
void registerEmbeddings(Assets& assets) {
    // The casts to Mesh rely on this being registered under Mesh's own type. A mesh that is no
    // longer readable is turned down by the first function, before write is tried.
    assets.addEmbedding(
        typeid(Mesh),
        {"Mesh", [](const Object& asset) { return static_cast<const Mesh&>(asset).isReadable(); },
         [](const Object& asset) { return MeshJson::write(static_cast<const Mesh&>(asset)); },
         [](const nlohmann::json& json, FieldReader& reader) {
             return std::unique_ptr<Object>(MeshJson::read(json, reader));
         }});
}

} // namespace

void registerRenderKinds(KindRegistry& kinds, Assets& assets) {
    // A new render component must be added to this list to be registered here.
    for (const ComponentKind* kind :
         {&MeshFilter::staticKind(), &MeshRenderer::staticKind(), &ParticleSystem::staticKind(),
          &TrailRenderer::staticKind(), &Camera::staticKind(), &Light::staticKind()})
        kinds.add(*kind);
    registerLoaders(assets);
    registerEmbeddings(assets);
}

} // namespace platform
