#pragma once
// The component kinds of the game's levels.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerGameplayKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
