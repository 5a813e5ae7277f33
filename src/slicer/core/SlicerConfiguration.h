#pragma once
// The slicer's process-wide switches, from the resource "SlicerConfiguration" (see
// SlicerCustomConfiguration) or the defaults when there is none. They are loaded at start-up
// (registerSlicerKinds does it) and on request, never by reading them: before the first load the
// defaults apply, so a malformed file is refused once, where it is loaded, and never from inside a
// slicing call.

#include "slicer/core/PlatformTypes.h"
#include "slicer/core/SlicerCustomConfiguration.h"

#include <string>
#include <string_view>

namespace slicer {

class SlicerConfiguration {
public:
    static constexpr std::string_view SiteUrl = "https://slicer.quorv.example";
    static constexpr std::string_view ManualPath = "/manual/";
    static constexpr std::string_view ComponentsManualPath = "/manual/components/";

    /// Replaces every switch from the settings file among `assets`' resources, or with the
    /// defaults when it is absent. Throws SceneError naming the file and the place when the file
    /// is malformed; the switches then stay as they were.
    static void LoadConfiguration(const Assets& assets);
    /// The same from the running engine's assets; the defaults when no engine runs.
    static void LoadConfiguration();

    static bool CustomConfigurationLoaded() { return current_.customConfigurationLoaded; }
    static bool SkipUnmodifiedSlices() { return current_.values.SkipUnmodifiedSlices; }
    static bool RefreshSlicesOnUpdate() { return current_.values.RefreshSlicesOnUpdate; }
    static bool FinalizeOnStart() { return current_.values.FinalizeOnStart; }
    static bool UseFinalizedSlicedMeshComponent() {
        return current_.values.UseFinalizedSlicedMeshComponent;
    }
    static bool SetFinalizedSlicedMeshToBeNoLongerReadable() {
        return current_.values.SetFinalizedSlicedMeshToBeNoLongerReadable;
    }
    static bool OptimizeFinalizedSlicedMesh() {
        return current_.values.OptimizeFinalizedSlicedMesh;
    }

    /// The switches as nine lines, "Name = True" or "Name = False", each ending in "\n".
    static std::string ToString();

private:
    struct State {
        bool customConfigurationLoaded = false;
        SlicerCustomConfiguration values;
    };
    static void LoadCustomConfiguration(const SlicerCustomConfiguration& configurationFile);
    static void LoadDefaultConfiguration();

    // Constant-initialised to the defaults, so that reading before any load is well defined.
    static State current_;
};

} // namespace slicer
