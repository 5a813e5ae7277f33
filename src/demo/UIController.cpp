/*
 * Drives a demo panel from texts authored in the scene: awake keeps them as templates, and later
 * changes start again from those templates, so earlier insertions do not pile up. Clicks arrive
 * through the methods registered in staticKind. A next-view click starts a sequence that blends
 * the camera over several frames, while a slicing click updates the controllers, the labels and
 * the tracked bodies within one call. The camera is held as a Ref and looked up again after each
 * wait, since it may be destroyed between frames.
 */
#include "demo/UIController.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/engine/Scenes.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/RectTransform.h"
#include "slicer/SlicerController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace slicer {

using namespace platform;

namespace {

// The slicer runtime's class names, in the order the highlighting treats them: a shorter name
// met later still matches inside text that a longer one did not take first.
constexpr std::array<std::string_view, 17> slicerClassNames = {
    "PositionSliceModifier",
    "ScaleSliceModifier",
    "SliceModifier",
    "SlicerControllerSliceModifier",
    "ColliderSlicerComponent",
    "FinalizedSlicedMesh",
    "MeshSlicerComponent",
    "SlicerComponent",
    "BoxColliderDetails",
    "ColliderDetails",
    "Details",
    "MeshColliderDetails",
    "MeshDetails",
    "MeshSlicerManagedMeshColliderDetails",
    "UnsupportedColliderDetails",
    "SlicerController",
    "SlicerIgnore"};

// `format` with {0}, {1}, ... replaced by the arguments, as authored labels write them; a
// malformed format is shown as it is.
template <class... Args>
std::string formatLabel(const std::string& format, const Args&... args) {
    // The format is only known at run time, so fmt reports a bad placeholder by throwing instead
    // of refusing to compile.
    try {
        return fmt::format(fmt::runtime(format), args...);
    } catch (const fmt::format_error&) {
        return format;
    }
}

// A space between each non-space character and a capital letter after it, the pairs taken
// left to right without overlap: "SlicerController" -> "Slicer Controller".
std::string spacedWords(std::string_view word) {
    auto isCapital = [](char c) {
        return c >= 'A' && c <= 'Z';
    };
    auto isSpace = [](char c) {
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    };
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        out += word[i];
        if (i + 1 < word.size() && !isSpace(word[i]) && isCapital(word[i + 1])) {
            out += ' ';
            // The capital is used up with its pair and cannot open another one: "ABC" becomes "A
            // BC", not "A B C".
            out += word[++i];
        }
    }
    return out;
}

// Every occurrence of `name`, or of its plural, between colour tags and spaced into words:
// "SlicerControllers" -> "<color=navy>Slicer Controllers</color>".
std::string highlightName(const std::string& text, std::string_view name) {
    std::string out;
    size_t last = 0;
    // The search runs on the untouched input and resumes behind the last match, so the tags
    // written to the output are not searched in this pass. Spacing also hides a match from later
    // passes: "Position Slice Modifier" no longer contains "SliceModifier".
    for (size_t found = text.find(name); found != std::string::npos;
         found = text.find(name, last)) {
        size_t length = name.size();
        if (found + length < text.size() && text[found + length] == 's')
            ++length;
        out.append(text, last, found - last);
        out.append("<color=navy>");
        out.append(spacedWords(std::string_view(text).substr(found, length)));
        out.append("</color>");
        last = found + length;
    }
    out.append(text, last);
    return out;
}

// The goal's sign nearest `start`, so that the blend takes the short way and never passes
// through the zero quaternion.
Quat nearestSign(Quat start, Quat goal) {
    // A quaternion and its negation are the same rotation, so the flip changes the path of the
    // blend but not where it ends.
    return glm::dot(start, goal) < 0.0f ? -goal : goal;
}

} // namespace

const ComponentKind& UIController::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<UIController>("UIController")
            .field("DecriptionText", &UIController::DecriptionText)
            .field("ToggleSlicingButtonText", &UIController::ToggleSlicingButtonText)
            .field("ToggleSlicingHintText", &UIController::ToggleSlicingHintText)
            .field("NextViewButton", &UIController::NextViewButton)
            .field("CameraPositionList", &UIController::CameraPositionList)
            .method("NextViewButton_Click", &UIController::NextViewButton_Click)
            .method("ToggleSlicingButton_Click", &UIController::ToggleSlicingButton_Click)
            .method("PrevSceneButton_Click", &UIController::PrevSceneButton_Click)
            .method("NextSceneButton_Click", &UIController::NextSceneButton_Click);
    return kind;
}

void UIController::awake() {
    mainCamera = Camera::main();
    // The formats must be saved before SetSlicingString at the end of awake overwrites the labels;
    // otherwise {0} would be lost and no later toggle could change the word.
    if (ToggleSlicingButtonText)
        toggleSlicingString = ToggleSlicingButtonText->text;
    if (ToggleSlicingHintText)
        toggleSlicingHintString = ToggleSlicingHintText->text;
    if (NextViewButton)
        NextViewButton->gameObject().setActive(!CameraPositionList.empty());
    if (DecriptionText)
        descriptionString = DecriptionText->text;
    // Shows the first view's text without moving the camera. As the index starts at 0, the first
    // click goes on to the second view.
    SetDescription(CameraPositionList.empty() ? nullptr : &CameraPositionList.front());

    std::vector<RigidBody*> bodies;
    World::current().findComponents(bodies);
    // Poses are taken once, here; a body created later is not tracked and stays where it is when
    // slicing is toggled.
    trackedPhysicsObjects.clear();
    for (RigidBody* body : bodies)
        trackedPhysicsObjects.emplace_back(*body);
    SetSlicingString();
}

void UIController::update() {
    Camera* camera = mainCamera.get();
    if (!camera)
        return;
    Transform& transform = camera->transform();
    float wheel = Input::current().wheel().y;
    // The step is turned by the local rotation because localPosition is measured in the parent's
    // space. A wheel movement of 2 gives 2 × 0.5 = 1 unit along the camera's own z axis.
    transform.setLocalPosition(transform.localPosition() +
                               transform.localRotation() * Vec3(0.0f, 0.0f, wheel * scrollScale));
}

void UIController::NextViewButton_Click() {
    // NextView takes the index modulo the list size, which would divide by zero for an empty list.
    if (CameraPositionList.empty())
        return;
    startSequence(NextView());
}

void UIController::SetDescription(const CameraPositions* view) {
    Text* textBox = DecriptionText.get();
    if (!textBox)
        return;
    // Starting from the saved description drops the previous view's text and its colour tags,
    // which would otherwise be highlighted again.
    textBox->text = descriptionString;
    if (view)
        textBox->text += "\n\n" + view->ViewText;
    HighlightText(*textBox);
    if (auto* rect = transform().as<RectTransform>())
        rect->rebuildLayout();
}

void UIController::HighlightText(Text& textBox) {
    for (std::string_view name : slicerClassNames)
        textBox.text = highlightName(textBox.text, name);
}

void UIController::SetSlicingString() {
    // The word names what the next click will do, not the present state: while slicing is on, it
    // reads "Disable".
    std::string label = toggleSlicingState ? "Disable" : "Enable";
    Text* button = ToggleSlicingButtonText.get();
    if (button) {
        button->text = formatLabel(toggleSlicingString, label);
        // The hint quotes the finished button label as its {0}: a button format "{0} Slicing" puts
        // "Disable Slicing" into the hint. Without a button, the bare word is used.
        label = button->text;
    }
    Text* hint = ToggleSlicingHintText.get();
    if (!hint)
        return;
    std::string effect =
        toggleSlicingState
            ? "When the slicer is enabled you can see the effects the slicer has on Game Objects."
            : "When the slicer is disabled you can see the Game Objects in their unsliced state.";
    hint->text = formatLabel(toggleSlicingHintString, label, effect);
}

Sequence UIController::NextView() {
    // The button stays off during the blend so that a second click cannot start another sequence
    // moving the same camera.
    if (NextViewButton)
        NextViewButton->setEnabled(false);
    // Wraps after the last view: with three views, 2 is followed by 3 % 3 = 0.
    currentCameraPosition =
        (currentCameraPosition + 1) % static_cast<int>(CameraPositionList.size());
    // This reference lives across the waits below, so CameraPositionList must not be resized while
    // a blend is running.
    const CameraPositions& view = CameraPositionList[static_cast<size_t>(currentCameraPosition)];
    Camera* camera = mainCamera.get();
    Vec3 startPosition = camera ? camera->transform().position() : Vec3(0.0f);
    Quat startRotation = camera ? camera->transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    SetDescription(&view);

    constexpr float duration = 0.25f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Time advances before the pose is set, so the camera moves on the first pass. With frames
        // of 0.1 s, t runs 0.4, 0.8, then 1.2 clamped to 1.
        elapsed += World::current().time().deltaTime();
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Camera and goal are looked up on each pass, as either may vanish during the wait; the
        // blend then skips its move but still runs out its time.
        camera = mainCamera.get();
        if (Transform* goal = view.ViewTransform.get(); goal && camera) {
            camera->transform().setPosition(startPosition + (goal->position() - startPosition) * t);
            Quat end = nearestSign(startRotation, goal->rotation());
            // A weighted sum of two unit quaternions is generally shorter than 1, so it is
            // normalized to remain a pure rotation.
            camera->transform().setRotation(glm::normalize(startRotation * (1.0f - t) + end * t));
        }
        co_await nextFrame();
    }
    camera = mainCamera.get();
    // Lands exactly on the goal as it stands now, one frame after the last blend step, which also
    // removes wheel movement or rounding left over from the blend.
    if (Transform* goal = view.ViewTransform.get(); goal && camera) {
        camera->transform().setPosition(goal->position());
        camera->transform().setRotation(goal->rotation());
    }
    if (NextViewButton)
        NextViewButton->setEnabled(true);
}

void UIController::ToggleSlicing() {
    // Flipped first, because both the loop and SetSlicingString read the new state. Controllers
    // are given the panel's state instead of each being toggled, so they end up in step.
    toggleSlicingState = !toggleSlicingState;
    std::vector<SlicerController*> controllers;
    World::current().findComponents(controllers);
    for (SlicerController* controller : controllers) {
        if (toggleSlicingState)
            controller->EnableSlicing();
        else
            controller->DisableSlicing();
        // The refresh follows the switch so that it is requested under the new setting.
        controller->RefreshSlice();
    }
    SetSlicingString();
    for (TrackedPhysicsObject& tracked : trackedPhysicsObjects)
        tracked.Reset();
}

void UIController::LoadSceneByName(const std::string& name) {
    // An empty name is logged and the current scene stays; nothing is requested.
    if (name.empty()) {
        World::current().log().error("sceneName not supplied");
        return;
    }
    Scenes::current().request(name);
}

} // namespace slicer
