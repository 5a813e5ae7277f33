#pragma once
// The component kinds of the game's levels: the painting level's spawner, loops, balls, blade,
// picture progress and tap input; the marble track's and the picture-compare level's.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerGameplayKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
