#pragma once
// The component kinds of every level type of the game: each level's folder registers its own.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerGameplayKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
