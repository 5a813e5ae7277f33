#pragma once
// The component kinds and asset loaders of the engine layer, registered by every Engine before
// those of the libraries above it.

namespace platform {

class Assets;
class KindRegistry;

void registerPlatformKinds(KindRegistry& kinds, Assets& assets);

} // namespace platform
