/*
 * Adds the compare level's one kind, its level manager, to the registry it is given.
 */
#include "gameplay/compare/CompareKinds.h"

#include "gameplay/compare/PicCompareLevelManager.h"
#include "platform/core/KindRegistry.h"

namespace game {

void registerCompareKinds(platform::KindRegistry& kinds, platform::Assets& /*assets*/) {
    kinds.add(PicCompareLevelManager::staticKind());
}

} // namespace game
