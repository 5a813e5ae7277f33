#pragma once
// The component kinds of the marble track: the marbles' loop, the finish line, the marbles,
// their pull and the following camera.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerMarbleKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
