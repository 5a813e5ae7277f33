/*
 * Adds the marble level's component kinds to the registry from one list; a kind left out of that
 * list is not registered here.
 */
#include "gameplay/MarbleKinds.h"

#include "gameplay/CameraFollow.h"
#include "gameplay/FakeGravity.h"
#include "gameplay/FinishLine.h"
#include "gameplay/MarbleLoop.h"
#include "gameplay/TheBall.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"

namespace game {

using namespace platform;

void registerMarbleKinds(KindRegistry& kinds, Assets& /*assets*/) {
    // The list holds pointers because an initializer list cannot hold references.
    for (const ComponentKind* kind :
         {&MarbleLoop::staticKind(), &FinishLine::staticKind(), &TheBall::staticKind(),
          &FakeGravity::staticKind(), &CameraFollow::staticKind()})
        kinds.add(*kind);
}

} // namespace game
