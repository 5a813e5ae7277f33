/*
 * Adds the painting level's component kinds to the registry in the order of one list, from the
 * spawn system to the tap input. A further kind for this level needs its header and an entry
 * there.
 */
#include "gameplay/PaintingKinds.h"

#include "gameplay/PictureManager.h"
#include "gameplay/SpawnSystem.h"
#include "gameplay/TapInput.h"
#include "gameplay/TheBlade.h"
#include "gameplay/TheColorBall.h"
#include "gameplay/TheLoop.h"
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
