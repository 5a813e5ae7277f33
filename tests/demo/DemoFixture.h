#pragma once
// A headless engine with the slicer's and the demo's kinds: over a temporary assets folder that
// a test fills with its own scenes, or over the demo's own sample scenes. Helpers click at a
// point of the screen and write a small demo scene with its UI panel.

#include "demo/UIController.h"
#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"
#include "support/TempDirectory.h"

#include <string>
#include <utility>
#include <vector>

using namespace platform;
using namespace slicer;

class DemoFixture : public EngineFixture {
protected:
    /// Where the buttons of demoScene() sit on the 1080 x 1920 screen.
    static constexpr Vec2 nextViewPoint{540.0f, 960.0f};
    static constexpr Vec2 togglePoint{540.0f, 660.0f};
    static constexpr Vec2 previousSceneButtonPoint{240.0f, 360.0f};
    static constexpr Vec2 emptySceneButtonPoint{840.0f, 360.0f};
    static constexpr Vec2 openSpacePoint{60.0f, 150.0f};

    EngineOptions options() const override;

    /// Writes the build list and the scenes (file under scenes/, text), starts a new engine
    /// on them and opens the first.
    void start(const std::vector<std::pair<std::string, std::string>>& scenes);
    /// Starts a new engine on the demo's own assets and opens `scene`.
    void startSampleScene(const std::string& scene);

    /// A scene with a camera, the views given (JSON list entries of CameraPositionList), two
    /// slicer controllers, a falling ball, a thrower and the UI panel: next-view button at
    /// nextViewPoint, toggle at togglePoint, a previous-scene button naming "other" and a
    /// next-scene button naming no scene (at emptySceneButtonPoint).
    static std::string demoScene(const std::string& description, const std::string& views);
    /// Three views, at x = 0, 3 and 6.
    static std::string threeViews();

    /// Presses and releases the pointer at `point` (a click, two frames).
    void click(Vec2 point);
    UIController& controller();

private:
    TempDirectory assets_;
    bool sampleAssets_ = false;
};
