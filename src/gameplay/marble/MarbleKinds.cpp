/*
 * Adds the kind description of each marble-track component to the registry in one loop; a new
 * component of the track has to join the list to be registered here, and the assets argument is
 * unused.
 */
#include "gameplay/marble/MarbleKinds.h"

#include "gameplay/marble/CameraFollow.h"
#include "gameplay/marble/FakeGravity.h"
#include "gameplay/marble/FinishLine.h"
#include "gameplay/marble/MarbleLoop.h"
#include "gameplay/marble/TheBall.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"

namespace game {

using namespace platform;

void registerMarbleKinds(KindRegistry& kinds, Assets& /*assets*/) {
    for (const ComponentKind* kind :
         {&MarbleLoop::staticKind(), &FinishLine::staticKind(), &TheBall::staticKind(),
          &FakeGravity::staticKind(), &CameraFollow::staticKind()})
        kinds.add(*kind);
}

} // namespace game
