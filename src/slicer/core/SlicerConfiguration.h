#pragma once
// The slicer's process-wide switches. Loaded on first use from the resource
// "SlicerConfiguration" (see SlicerCustomConfiguration), or the defaults when there is none or
// no engine is running; LoadConfiguration() reloads.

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

    /// Replaces every switch from the settings file, or with the defaults when it is absent.
    /// Throws SceneError naming the file and the place when the file is malformed; the
    /// switches then stay as they were.
    static void LoadConfiguration();

    static bool CustomConfigurationLoaded() { return state().customConfigurationLoaded; }
    static bool SkipUnmodifiedSlices() { return state().values.SkipUnmodifiedSlices; }
    static bool RefreshSlicesOnUpdate() { return state().values.RefreshSlicesOnUpdate; }
    static bool FinalizeOnStart() { return state().values.FinalizeOnStart; }
    static bool UseFinalizedSlicedMeshComponent() {
        return state().values.UseFinalizedSlicedMeshComponent;
    }
    static bool SetFinalizedSlicedMeshToBeNoLongerReadable() {
        return state().values.SetFinalizedSlicedMeshToBeNoLongerReadable;
    }
    static bool OptimizeFinalizedSlicedMesh() { return state().values.OptimizeFinalizedSlicedMesh; }

    /// The switches as nine lines, "Name = True" or "Name = False", each ending in "\n".
    static std::string ToString();

private:
    struct State {
        bool customConfigurationLoaded = false;
        SlicerCustomConfiguration values;
    };
    /// The switches, loaded on the first call.
    static State& state();
    static void LoadCustomConfiguration(const SlicerCustomConfiguration& configurationFile);
    static void LoadDefaultConfiguration();

    static State current_;
    static bool loaded_;
};

} // namespace slicer
