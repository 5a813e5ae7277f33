/*
 * Builds the engine that the demo tests run on and the JSON scenes they load. A start method fills
 * in or chooses the assets folder, sets `sampleAssets_`, restarts the engine and then opens a
 * scene; options() turns that flag into the folder, so the flag has to be set before the restart.
 * demoScene() and threeViews() only make text, which a test passes to start(). click() and
 * controller() work on whatever scene is open afterwards.
 */
#include "demo/DemoFixture.h"

#include "demo/DemoKinds.h"
#include "slicer/SlicerKinds.h"

#include <fmt/format.h>

EngineOptions DemoFixture::options() const {
    EngineOptions options = EngineFixture::options();
    // The flag is false at first, so a fixture that has not called a start method points at its
    // temporary folder.
    options.assetsDir =
        sampleAssets_ ? std::filesystem::path(GAME_TEST_ASSETS) / "demo" : assets_.path();
    // Both sets are needed: the scenes use slicer components as well as the demo's own
    // UIController and PrefabThrower.
    options.registrations = {registerSlicerKinds, registerSlicerDemoKinds};
    return options;
}

void DemoFixture::start(const std::vector<std::pair<std::string, std::string>>& scenes) {
    // For scenes "demo" and "other" the list becomes {"scenes": ["scenes/demo.json",
    // "scenes/other.json"]}. Names go in unescaped, so they must not hold quotes or backslashes.
    std::string build = R"({"scenes": [)";
    for (size_t i = 0; i < scenes.size(); ++i) {
        std::string file = "scenes/" + scenes[i].first + ".json";
        build += (i ? ", \"" : "\"") + file + "\"";
        assets_.write(file, scenes[i].second);
    }
    assets_.write("build.json", build + "]}");
    // Undoes an earlier startSampleScene(), which would otherwise leave the new engine on the
    // demo's own assets.
    sampleAssets_ = false;
    restartEngine();
    // Index 0 is the first entry of the list just written, so `scenes` must hold at least one.
    engine().scenes().open(0);
}

void DemoFixture::startSampleScene(const std::string& scene) {
    sampleAssets_ = true;
    restartEngine();
    engine().scenes().open(scene);
}

// The entries come without enclosing brackets because demoScene() puts them inside its own. Their
// refs name objects that demoScene() declares, and view0 stands where the camera starts, so the
// first move goes to view1.
std::string DemoFixture::threeViews() {
    return R"({"ViewTransform": {"ref": "view0", "component": "Transform"}, "ViewText": "first"},
              {"ViewTransform": {"ref": "view1", "component": "Transform"}, "ViewText": "second"},
              {"ViewTransform": {"ref": "view2", "component": "Transform"}, "ViewText": "third"})";
}

std::string DemoFixture::demoScene(const std::string& description, const std::string& views) {
    // This is a fmt format string: doubled braces come out single, and only the two lone {} are
    // filled, first with the views, then with the description. The label texts therefore end up as
    // "{0} Slicing" and "{0}: {1}", patterns the panel fills in. Button positions are offsets from
    // the screen's centre, and the header's points must follow them: toggle at y -300 is 960 - 300
    // = 660, previous scene at (-300, -600) is (240, 360).
    constexpr const char* scene = R"({{"objects": [
      {{"id": "camera", "name": "Camera", "transform": {{"position": [0, 1, -6]}},
       "components": [{{"type": "Camera"}}]}},
      {{"id": "view0", "name": "View 0", "transform": {{"position": [0, 1, -6]}}}},
      {{"id": "view1", "name": "View 1", "transform": {{"position": [3, 2, -6], "euler": [10, -20, 0]}}}},
      {{"id": "view2", "name": "View 2", "transform": {{"position": [6, 4, -2], "euler": [60, 180, 0]}}}},
      {{"id": "ground", "name": "Ground", "transform": {{"position": [0, -0.5, 0], "scale": [20, 1, 20]}},
       "components": [{{"type": "BoxCollider"}}]}},
      {{"id": "wide", "name": "Wide", "components": [
         {{"type": "SlicerController", "Size": [2, 1, 1]}}, {{"type": "MeshSlicerComponent"}},
         {{"type": "ColliderSlicerComponent"}}],
       "children": [{{"id": "wideModel", "name": "Wide Model", "components": [
         {{"type": "MeshFilter", "mesh": "builtin:cube"}}, {{"type": "MeshRenderer"}},
         {{"type": "BoxCollider"}}]}}]}},
      {{"id": "tall", "name": "Tall", "transform": {{"position": [5, 0, 0]}}, "components": [
         {{"type": "SlicerController", "Size": [1, 3, 1]}}, {{"type": "MeshSlicerComponent"}}],
       "children": [{{"id": "tallModel", "name": "Tall Model", "components": [
         {{"type": "MeshFilter", "mesh": "builtin:cube"}}, {{"type": "MeshRenderer"}}]}}]}},
      {{"id": "ball", "name": "Ball", "transform": {{"position": [0.8, 3, 0], "euler": [0, 30, 0]}},
       "components": [{{"type": "RigidBody"}}, {{"type": "SphereCollider", "radius": 0.25}}]}},
      {{"id": "template", "name": "Template", "active": false,
       "components": [{{"type": "RigidBody", "useGravity": false}}, {{"type": "SphereCollider"}}]}},
      {{"id": "thrower", "name": "Thrower",
       "components": [{{"type": "PrefabThrower", "PrefabToThrow": {{"ref": "template"}}, "Speed": 8}}]}},
      {{"id": "panel", "name": "Panel", "transform": {{"type": "RectTransform"}},
       "components": [{{"type": "Canvas"}}, {{"type": "UIController",
         "DecriptionText": {{"ref": "description", "component": "Text"}},
         "ToggleSlicingButtonText": {{"ref": "toggleLabel", "component": "Text"}},
         "ToggleSlicingHintText": {{"ref": "hint", "component": "Text"}},
         "NextViewButton": {{"ref": "next", "component": "Button"}},
         "CameraPositionList": [{}]}}],
       "children": [
         {{"id": "description", "name": "Description", "transform": {{"type": "RectTransform",
           "position": [0, 700, 0], "sizeDelta": [1000, 400]}},
          "components": [{{"type": "Text", "text": {}}}]}},
         {{"id": "hint", "name": "Hint", "transform": {{"type": "RectTransform",
           "position": [0, 400, 0], "sizeDelta": [1000, 100]}},
          "components": [{{"type": "Text", "text": "{{0}}: {{1}}"}}]}},
         {{"id": "next", "name": "Next View", "transform": {{"type": "RectTransform", "sizeDelta": [200, 100]}},
          "components": [{{"type": "Image"}}, {{"type": "Button", "onClick": [
            {{"target": {{"ref": "panel", "component": "UIController"}}, "method": "NextViewButton_Click"}}]}}]}},
         {{"id": "toggle", "name": "Toggle", "transform": {{"type": "RectTransform",
           "position": [0, -300, 0], "sizeDelta": [300, 100]}},
          "components": [{{"type": "Image"}}, {{"type": "Button", "onClick": [
            {{"target": {{"ref": "panel", "component": "UIController"}}, "method": "ToggleSlicingButton_Click"}}]}}],
          "children": [{{"id": "toggleLabel", "name": "Toggle Label",
            "transform": {{"type": "RectTransform", "sizeDelta": [300, 100]}},
            "components": [{{"type": "Text", "text": "{{0}} Slicing"}}]}}]}},
         {{"id": "previous", "name": "Previous Scene", "transform": {{"type": "RectTransform",
           "position": [-300, -600, 0], "sizeDelta": [200, 100]}},
          "components": [{{"type": "Image"}}, {{"type": "Button", "onClick": [
            {{"target": {{"ref": "panel", "component": "UIController"}}, "method": "PrevSceneButton_Click",
             "argument": "other"}}]}}]}},
         {{"id": "nextScene", "name": "Next Scene", "transform": {{"type": "RectTransform",
           "position": [300, -600, 0], "sizeDelta": [200, 100]}},
          "components": [{{"type": "Image"}}, {{"type": "Button", "onClick": [
            {{"target": {{"ref": "panel", "component": "UIController"}}, "method": "NextSceneButton_Click",
             "argument": ""}}]}}]}}]}}
    ]}})";
    // The description is dumped as a JSON string, which adds the quotes and escapes special
    // characters. The views are pasted in as they are, so they must be valid list entries; an
    // empty string gives an empty list.
    return fmt::format(scene, views, nlohmann::json(description).dump());
}

// The tap spans two frames, one for the press and one for the release, so what a test reads after
// a click is already two frames on.
void DemoFixture::click(Vec2 point) {
    engine().input().tap(point);
    engine().step(frame);
    engine().step(frame);
}

UIController& DemoFixture::controller() {
    std::vector<UIController*> found;
    engine().world().findComponents(found);
    // A wrong count only marks the test as failed and goes on; with no controller at all, at(0)
    // then throws instead of handing out a bad reference.
    EXPECT_EQ(found.size(), 1u);
    return *found.at(0);
}
