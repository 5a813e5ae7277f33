#pragma once
// The component kinds of the gameplay library: the painting level's spawner, loops, balls,
// blade, picture progress and tap input.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerGameplayKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
