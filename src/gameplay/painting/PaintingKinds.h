#pragma once
// The component kinds of the painting level: the spawner, loops, balls, blade, picture
// progress and tap input.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerPaintingKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
