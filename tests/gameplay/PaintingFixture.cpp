#include "gameplay/PaintingFixture.h"

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "gameplay/SpawnSystem.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

#include <stdexcept>

EngineOptions PaintingFixture::options() const {
    EngineOptions options = EngineFixture::options();
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                             slicer::registerSlicerKinds, game::registerGameplayKinds};
    options.analytics = analytics_;
    options.social = social_;
    options.haptics = haptics_;
    return options;
}

namespace {

GameObject* findBelow(Transform& t, const std::string& name) {
    if (t.gameObject().name() == name)
        return &t.gameObject();
    for (Transform* child : t.children()) {
        if (GameObject* found = findBelow(*child, name))
            return found;
    }
    return nullptr;
}

} // namespace

GameObject& PaintingFixture::object(const std::string& name) {
    for (GameObject* root : engine().roots()) {
        if (GameObject* found = findBelow(root->transform(), name))
            return *found;
    }
    throw std::runtime_error("no object " + name);
}

void PaintingFixture::runUntilTheConveyorMoves() {
    for (int i = 0; i < 600 && !game::SpawnSystem::instance->canMove; ++i)
        step();
    if (!game::SpawnSystem::instance->canMove)
        throw std::runtime_error("the conveyor never started");
    step(); // the blade's first frame
}

Vec2 PaintingFixture::screenPointOf(const GameObject& element) {
    return Vec2(element.transform().position());
}
