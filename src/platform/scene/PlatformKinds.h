#pragma once
// The component kinds and asset loaders of the engine layer, registered by every Engine.

class Assets;
class KindRegistry;

void registerPlatformKinds(KindRegistry& kinds);
void registerPlatformLoaders(Assets& assets);
