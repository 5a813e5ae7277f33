#pragma once
// Runs the UI panel of a slicer demo scene: shows the description of the current view with the
// slicer's class names highlighted, moves the camera from one authored view to the next,
// switches slicing off and on for every slicer controller of the scene (putting every physical
// object back where it started), dollies the camera with the mouse wheel, and loads the
// previous or next demo scene. The camera must come before this panel in the scene.

#include "demo/CameraPositions.h"
#include "demo/TrackedPhysicsObject.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace slicer {

class UIController : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// The description box; its authored text is the scene's general description.
    platform::Ref<platform::Text> DecriptionText;
    /// The toggle button's label; its authored text is a format with one placeholder {0}.
    platform::Ref<platform::Text> ToggleSlicingButtonText;
    /// Optional hint below the toggle button: a format with placeholders {0} and {1}.
    platform::Ref<platform::Text> ToggleSlicingHintText;
    platform::Ref<platform::Button> NextViewButton;
    /// The views, in order.
    std::vector<CameraPositions> CameraPositionList;

    /// Scene units of camera dolly per unit of mouse-wheel movement.
    static constexpr float scrollScale = 0.5f;

    // The handlers of the panel's buttons.
    void NextViewButton_Click();
    void ToggleSlicingButton_Click() { ToggleSlicing(); }
    void PrevSceneButton_Click(const std::string& sceneToload) { LoadSceneByName(sceneToload); }
    void NextSceneButton_Click(const std::string& sceneToload) { LoadSceneByName(sceneToload); }

    /// Switches slicing on every controller of the scene, asks each for a refresh, and puts the
    /// tracked bodies back on their starting poses, at rest.
    void ToggleSlicing();
    /// Replaces the current scene by the one of this name; an empty name is logged as an error.
    void LoadSceneByName(const std::string& name);

    int CurrentCameraPosition() const { return currentCameraPosition; }
    bool ToggleSlicingState() const { return toggleSlicingState; }
    const std::vector<TrackedPhysicsObject>& TrackedPhysicsObjects() const {
        return trackedPhysicsObjects;
    }

    void awake() override;
    /// Dollies the camera along its view axis by the wheel's movement.
    void update() override;

private:
    /// The general description, followed by `view`'s text when there is one, highlighted.
    void SetDescription(const CameraPositions* view);
    /// Puts every slicer class name of `textBox` between colour tags, spaced into words.
    static void HighlightText(platform::Text& textBox);
    void SetSlicingString();
    /// Moves the camera to the next view over 0.25 s; the next-view button is off meanwhile.
    platform::Sequence NextView();

    std::string descriptionString;
    std::string toggleSlicingString;
    bool toggleSlicingState = true;
    std::string toggleSlicingHintString;
    std::vector<TrackedPhysicsObject> trackedPhysicsObjects;
    int currentCameraPosition = 0;
    platform::Ref<platform::Camera> mainCamera;
};

} // namespace slicer
