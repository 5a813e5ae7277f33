#include "gameplay/GameplayKinds.h"

#include "gameplay/CompareKinds.h"
#include "gameplay/MarbleKinds.h"
#include "gameplay/PaintingKinds.h"

namespace game {

void registerGameplayKinds(platform::KindRegistry& kinds, platform::Assets& assets) {
    registerPaintingKinds(kinds, assets);
    registerMarbleKinds(kinds, assets);
    registerCompareKinds(kinds, assets);
}

} // namespace game
