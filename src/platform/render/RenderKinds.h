#pragma once
// The component kinds of the render library (filters, renderers, particles, trails, camera,
// light), the loaders of its assets (meshes, textures, sprites, materials) and the embedding of
// meshes made at run time in the scene format.

namespace platform {

class Assets;
class KindRegistry;

void registerRenderKinds(KindRegistry& kinds, Assets& assets);

} // namespace platform
