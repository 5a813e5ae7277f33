/*
 * Fills the two registries that the scene layer works from: component kinds, and loaders that make
 * meshes, textures, sprites and materials. The loaders run later, from Assets::load, which has by
 * then resolved and checked the file of any path that is not builtin.
 */
#include "platform/scene/PlatformKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/KindRegistry.h"
#include "platform/scene/SceneError.h"

#include <fmt/format.h>

void registerPlatformKinds(KindRegistry& kinds) {
    // Each kind comes from its component class, which keeps the names and fields in one place.
    kinds.add(Transform::staticKind());
    kinds.add(Collider::staticKind());
    kinds.add(BoxCollider::staticKind());
    kinds.add(SphereCollider::staticKind());
    kinds.add(MeshCollider::staticKind());
    kinds.add(RigidBody::staticKind());
    kinds.add(MeshFilter::staticKind());
    kinds.add(MeshRenderer::staticKind());
    kinds.add(ParticleSystem::staticKind());
    kinds.add(TrailRenderer::staticKind());
}

void registerPlatformLoaders(Assets& assets) {
    // The type given here must be that of the object made, because Assets::load<T> looks up
    // typeid(T) and casts the result without a check.
    assets.addLoader(typeid(Mesh), [](const std::string& path, const std::filesystem::path&) {
        if (!path.starts_with("builtin:"))
            throw SceneError(fmt::format("asset \"{}\": meshes are built in: builtin:cube, "
                                         "builtin:sphere, builtin:torus, builtin:cylinder or "
                                         "builtin:quad",
                                         path));
        // Drops the 8 characters of "builtin:", so "builtin:cube" asks for "cube". A null result
        // would make Assets::load report that there is no such asset.
        return std::unique_ptr<Object>(ProceduralMeshes::create(path.substr(8)));
    });
    assets.addLoader(typeid(Texture), [](const std::string&, const std::filesystem::path& file) {
        return std::unique_ptr<Object>(Texture::read(file));
    });
    // A sprite shows the whole of the texture read from the same file.
    assets.addLoader(
        typeid(Sprite), [&assets](const std::string& path, const std::filesystem::path&) {
            // The unresolved path goes back through load(), which shares one texture among all
            // users of that path. The sprite and its texture do not clash in the cache, as the
            // type is part of the key. The reference to `assets` holds because the loader is
            // stored inside it.
            return std::unique_ptr<Object>(std::make_unique<Sprite>(*assets.load<Texture>(path)));
        });
    assets.addLoader(typeid(Material),
                     [&assets](const std::string&, const std::filesystem::path& file) {
                         return std::unique_ptr<Object>(Material::read(file, assets));
                     });
}
