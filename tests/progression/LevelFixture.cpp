#include "progression/LevelFixture.h"

#include "feedback/FeedbackKinds.h"
#include "progression/ProgressionKinds.h"

#include <stdexcept>

EngineOptions LevelFixture::options() const {
    EngineOptions options = EngineFixture::options();
    options.assetsDir = GAME_TEST_FIXTURES "/progression";
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds};
    options.analytics = analytics_;
    options.social = social_;
    options.haptics = haptics_;
    return options;
}

void LevelFixture::openLevel() {
    engine().openScene(0);
    step();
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

GameObject& LevelFixture::object(const std::string& name) {
    for (GameObject* root : engine().roots()) {
        if (GameObject* found = findBelow(root->transform(), name))
            return *found;
    }
    throw std::runtime_error("no object " + name);
}
