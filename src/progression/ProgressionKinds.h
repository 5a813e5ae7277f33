#pragma once
// The component kinds of the progression library (progress store, upgrades, HUD, win flow,
// pictures, SDK start-up) and the loader of upgrade definition files.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace game {

void registerProgressionKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace game
