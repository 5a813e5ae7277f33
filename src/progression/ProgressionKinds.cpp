/*
 * Makes the progression components and upgrade definitions known to the platform. It has to run
 * before a scene or asset that uses them is read.
 */
#include "progression/ProgressionKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "platform/scene/Assets.h"
#include "progression/PictureData.h"
#include "progression/PlayFromAnyScene.h"
#include "progression/ProgressionSaver.h"
#include "progression/SdkInit.h"
#include "progression/UiManager.h"
#include "progression/UpgradeBase.h"
#include "progression/UpgradeButton.h"

namespace game {

using namespace platform;

void registerProgressionKinds(KindRegistry& kinds, Assets& assets) {
    // The kinds are function-local statics, so their addresses stay valid until the program ends.
    for (const ComponentKind* kind :
         {&PictureData::staticKind(), &ProgressionSaver::staticKind(), &SdkInit::staticKind(),
          &UpgradeButton::staticKind(), &UiManager::staticKind(), &PlayFromAnyScene::staticKind()})
        kinds.add(*kind);
    // The loader reads by file path alone and hands over ownership of the result.
    assets.addLoader(typeid(UpgradeBase),
                     [](const std::string&, const std::filesystem::path& file) {
                         return std::unique_ptr<Object>(UpgradeBase::read(file));
                     });
}

} // namespace game
