/*
 * Passes one registry and the assets to the painting, marble and compare registrations in turn, so
 * a single call covers all three.
 */
#include "gameplay/GameplayKinds.h"

#include "gameplay/compare/CompareKinds.h"
#include "gameplay/marble/MarbleKinds.h"
#include "gameplay/painting/PaintingKinds.h"

namespace game {

void registerGameplayKinds(platform::KindRegistry& kinds, platform::Assets& assets) {
    registerPaintingKinds(kinds, assets);
    registerMarbleKinds(kinds, assets);
    registerCompareKinds(kinds, assets);
}

} // namespace game
