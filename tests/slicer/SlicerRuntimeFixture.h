#pragma once
// A headless engine with the slicer's kinds (playing, or editing a scene), optionally with a
// slicer settings file, and helpers that build sliced models in code and advance frames.

#include "platform/engine/Engine.h"
#include "platform/mesh/Mesh.h"
#include "slicer/SlicerController.h"
#include "support/TempDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace platform;
using namespace slicer;

class SlicerRuntimeFixture : public ::testing::Test {
protected:
    explicit SlicerRuntimeFixture(std::optional<std::string> settings = std::nullopt,
                                  bool playing = true);
    ~SlicerRuntimeFixture() override;

    Engine& engine() { return *engine_; }
    TempDirectory& assets() { return assets_; }
    /// Runs `count` frames of 1/60 s.
    void frame(int count = 1);
    /// Writes the build list and the scenes (path under the assets folder, text), starts a new
    /// engine on them and opens the first.
    void openScenes(const std::vector<std::pair<std::string, std::string>>& scenes);

    /// A readable mesh made at run time: the 8 corners of the box from `min` to `max`, 12
    /// triangles in one submesh, texture coordinates in channel 0.
    Mesh* boxMesh(Vec3 min, Vec3 max, const std::string& name = "Box");
    GameObject* object(const std::string& name, Transform* parent = nullptr,
                       Vec3 localPosition = Vec3(0.0f));
    /// An object under `parent` showing `mesh` through a mesh filter and a renderer.
    GameObject* shown(const std::string& name, Transform* parent, Mesh* mesh,
                      Vec3 localPosition = Vec3(0.0f));
    /// An object carrying a controller with the given Size and Slices, and the slicing
    /// components asked for (mesh first).
    SlicerController* controller(const std::string& name, Vec3 size, Vec3 slices = Vec3(1.0f),
                                 bool meshSlicer = true, bool colliderSlicer = false,
                                 Transform* parent = nullptr, Vec3 localPosition = Vec3(0.0f));

private:
    EngineOptions options_;
    TempDirectory assets_;
    std::unique_ptr<Engine> engine_;
};
