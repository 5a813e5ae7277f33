/*
 * Turns a JSON object into a set of switches, using one table that ties each key to the member it
 * sets. FromJson looks up every key in that table and stops at the first bad entry, so a caller
 * gets either a complete configuration or an exception.
 */
#include "slicer/core/SlicerCustomConfiguration.h"

#include "platform/core/SceneError.h"

#include <fmt/format.h>

#include <algorithm>

namespace slicer {

using platform::SceneError;

using Config = SlicerCustomConfiguration;

// The names double as the JSON keys and as the labels SlicerConfiguration::ToString prints, so
// renaming one changes which files are accepted. A new switch needs an entry here and a larger
// array size.
const std::array<Config::Field, 6> Config::Fields = {{
    {"SkipUnmodifiedSlices", &Config::SkipUnmodifiedSlices, "Optimizations",
     "Optimization - When enabled the slicer will only update if the slicer has been "
     "modified.\n\nIt is recommended to leave this enabled but is useful for debugging."},
    {"RefreshSlicesOnUpdate", &Config::RefreshSlicesOnUpdate, "Optimizations",
     "Optimization - When enabled the slicer will update every frame.\n\nIt is recommended to "
     "leave this disabled and call 'SlicerController.RefreshSlice()' when an update is "
     "required."},
    {"FinalizeOnStart", &Config::FinalizeOnStart, "Sliced Mesh Finalization",
     "When enabled all slicers will be finalized immediately after they start at runtime."},
    {"UseFinalizedSlicedMeshComponent", &Config::UseFinalizedSlicedMeshComponent,
     "Sliced Mesh Finalization",
     "When finalizing sliced meshes also initialize a FinalizedSlicedMesh component that will "
     "manage the lifecycle of the sliced mesh."},
    {"SetFinalizedSlicedMeshToBeNoLongerReadable",
     &Config::SetFinalizedSlicedMeshToBeNoLongerReadable, "Sliced Mesh Finalization",
     "When finalizing a sliced mesh also set it to be no longer readable."},
    {"OptimizeFinalizedSlicedMesh", &Config::OptimizeFinalizedSlicedMesh,
     "Sliced Mesh Finalization", "When finalizing a sliced mesh also Optimize it."},
}};

Config Config::FromJson(const nlohmann::json& json, const std::filesystem::path& file) {
    if (!json.is_object())
        throw SceneError(fmt::format("{}: expected an object of switches", file.string()));
    // Starting from the defaults lets a file name only what it changes; an empty object gives the
    // defaults throughout.
    Config config;
    for (const auto& [key, value] : json.items()) {
        // The match is exact, so "finalizeOnStart" is refused as unknown rather than taken for
        // "FinalizeOnStart".
        auto field = std::find_if(Fields.begin(), Fields.end(),
                                  [&name = key](const Field& f) { return f.name == name; });
        if (field == Fields.end())
            throw SceneError(fmt::format("{}: /{}: unknown switch", file.string(), key));
        // Nothing is converted: 1 and "true" in quotes are both refused.
        if (!value.is_boolean())
            throw SceneError(fmt::format("{}: /{}: expected true or false", file.string(), key));
        config.*(field->member) = value.get<bool>();
    }
    return config;
}

} // namespace slicer
