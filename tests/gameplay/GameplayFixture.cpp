#include "gameplay/GameplayFixture.h"

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"

EngineOptions GameplayFixture::options() const {
    EngineOptions options = EngineFixture::options();
    options.assetsDir = assets_;
    options.dataDir = data_.path();
    options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                             slicer::registerSlicerKinds, game::registerGameplayKinds};
    options.analytics = std::make_shared<MemoryAnalytics>();
    options.social = std::make_shared<MemorySocial>();
    options.haptics = haptics_;
    return options;
}

void GameplayFixture::open(const std::string& name) {
    engine().openScene(name);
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

GameObject& GameplayFixture::object(const std::string& name) {
    for (GameObject* root : engine().roots()) {
        if (GameObject* found = findBelow(root->transform(), name))
            return *found;
    }
    throw std::runtime_error("no object " + name);
}
