/*
 * Gathers the component kinds of the levels and adds them to the registry in one pass.
 */
#include "gameplay/GameplayKinds.h"

#include "gameplay/CameraFollow.h"
#include "gameplay/FakeGravity.h"
#include "gameplay/FinishLine.h"
#include "gameplay/MarbleLoop.h"
#include "gameplay/PicCompareLevelManager.h"
#include "gameplay/PictureManager.h"
#include "gameplay/SpawnSystem.h"
#include "gameplay/TapInput.h"
#include "gameplay/TheBall.h"
#include "gameplay/TheBlade.h"
#include "gameplay/TheColorBall.h"
#include "gameplay/TheLoop.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"

namespace game {

using namespace platform;

// A new gameplay component has to be added to this list to be registered here. The assets are not
// used.
void registerGameplayKinds(KindRegistry& kinds, Assets& /*assets*/) {
    // Each staticKind returns a function-local static, built on its first call and alive until the
    // program ends, so the pointers outlast this list.
    for (const ComponentKind* kind :
         {&SpawnSystem::staticKind(), &TheLoop::staticKind(), &TheColorBall::staticKind(),
          &TheBlade::staticKind(), &PictureManager::staticKind(), &TapInput::staticKind(),
          &MarbleLoop::staticKind(), &FinishLine::staticKind(), &TheBall::staticKind(),
          &FakeGravity::staticKind(), &CameraFollow::staticKind(),
          &PicCompareLevelManager::staticKind()})
        kinds.add(*kind);
}

} // namespace game
