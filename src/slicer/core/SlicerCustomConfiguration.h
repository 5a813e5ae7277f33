#pragma once
// The slicer's optional settings file: six switches, read from the resource
// "SlicerConfiguration" (resources/SlicerConfiguration.json), for example
//   {"SkipUnmodifiedSlices": true, "RefreshSlicesOnUpdate": false}
// A switch the file leaves out keeps its default.

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <string_view>

#include "slicer/core/PlatformTypes.h"

namespace slicer {

class SlicerCustomConfiguration {
public:
    static constexpr std::string_view FileName = "SlicerConfiguration";
    static constexpr std::string_view FileFullName = "SlicerConfiguration.asset";

    static constexpr bool SkipUnmodifiedSlicesDefault = true;
    static constexpr bool RefreshSlicesOnUpdateDefault = false;
    static constexpr bool FinalizeOnStartDefault = false;
    static constexpr bool UseFinalizedSlicedMeshComponentDefault = true;
    static constexpr bool SetFinalizedSlicedMeshToBeNoLongerReadableDefault = true;
    static constexpr bool OptimizeFinalizedSlicedMeshDefault = true;

    bool SkipUnmodifiedSlices = SkipUnmodifiedSlicesDefault;
    bool RefreshSlicesOnUpdate = RefreshSlicesOnUpdateDefault;
    bool FinalizeOnStart = FinalizeOnStartDefault;
    bool UseFinalizedSlicedMeshComponent = UseFinalizedSlicedMeshComponentDefault;
    bool SetFinalizedSlicedMeshToBeNoLongerReadable =
        SetFinalizedSlicedMeshToBeNoLongerReadableDefault;
    bool OptimizeFinalizedSlicedMesh = OptimizeFinalizedSlicedMeshDefault;

    /// One switch as an authoring tool shows it: its group heading and its description.
    struct Field {
        std::string_view name;
        bool SlicerCustomConfiguration::*member;
        std::string_view heading;
        std::string_view description;
    };
    static const std::array<Field, 6> Fields;

    /// The settings in `json`, read from `file`. Throws SceneError naming the file and the key
    /// when the content is not an object of known switches with true or false values.
    static SlicerCustomConfiguration FromJson(const nlohmann::json& json,
                                              const std::filesystem::path& file);
};

} // namespace slicer
