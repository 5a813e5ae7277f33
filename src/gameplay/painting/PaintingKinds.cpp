/*
 * Adds the kind description of each painting-level component to the registry in one loop; a new
 * component of the level has to join the list to be registered here, and the assets argument is
 * not used.
 */
#include "gameplay/painting/PaintingKinds.h"

#include "gameplay/painting/PictureManager.h"
#include "gameplay/painting/SpawnSystem.h"
#include "gameplay/painting/TapInput.h"
#include "gameplay/painting/TheBlade.h"
#include "gameplay/painting/TheColorBall.h"
#include "gameplay/painting/TheLoop.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"

namespace game {

using namespace platform;

void registerPaintingKinds(KindRegistry& kinds, Assets& /*assets*/) {
    for (const ComponentKind* kind :
         {&SpawnSystem::staticKind(), &TheLoop::staticKind(), &TheColorBall::staticKind(),
          &TheBlade::staticKind(), &PictureManager::staticKind(), &TapInput::staticKind()})
        kinds.add(*kind);
}

} // namespace game
