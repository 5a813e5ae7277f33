/*
 * Requests scene 0 each time the component is enabled while UiManager::instance is empty, so a
 * UiManager must have set it by then.
 */
#include "progression/PlayFromAnyScene.h"

#include "platform/core/ComponentKind.h"
#include "platform/engine/Scenes.h"
#include "progression/UiManager.h"

namespace game {

using namespace platform;

const ComponentKind& PlayFromAnyScene::staticKind() {
    static const ComponentKind kind = ComponentKind::define<PlayFromAnyScene>("PlayFromAnyScene");
    return kind;
}

void PlayFromAnyScene::onEnable() {
    if (!UiManager::instance)
        Scenes::current().request(0);
}

} // namespace game
