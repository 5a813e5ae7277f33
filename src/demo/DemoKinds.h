#pragma once
// The component kinds of the slicer demo, for the demo executable and its tests.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace slicer {

/// Registers the demo's UI controller and thrower.
void registerSlicerDemoKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace slicer
