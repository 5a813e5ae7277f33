#pragma once
// The component kinds of the slicer runtime, for the executables and tests that link it. Also
// loads the slicer's settings: a malformed settings file is refused here, at start-up.

namespace platform {
class Assets;
class KindRegistry;
} // namespace platform

namespace slicer {

/// Registers the controller, the slicing components, the ignore marker, the finalized-mesh
/// owner and the modifiers, then loads the settings from `assets`. Throws SceneError naming
/// the settings file and the field when it is malformed.
void registerSlicerKinds(platform::KindRegistry& kinds, platform::Assets& assets);

} // namespace slicer
