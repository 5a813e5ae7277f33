#pragma once
// The component kind of the picture-compare level: its level manager.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerCompareKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
