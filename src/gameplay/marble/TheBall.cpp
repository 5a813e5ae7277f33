#include "gameplay/marble/TheBall.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/World.h"

namespace game {

using namespace platform;

namespace {

/// A random index into a list of `size` entries.
size_t randomIndex(size_t size) {
    return static_cast<size_t>(World::current().random().range(0, static_cast<int>(size)));
}

} // namespace

const ComponentKind& TheBall::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<TheBall>("TheBall")
            .field("mProperties", &TheBall::mProperties)
            .field("colors", &TheBall::colors)
            .field("_meshRenderer", &TheBall::_meshRenderer)
            .field("mats", &TheBall::mats)
            .field("canChangeColor", &TheBall::canChangeColor)
            .field("canChangeRandomMat", &TheBall::canChangeRandomMat);
    return kind;
}

void TheBall::start() {
    // An empty list (an authoring fault) leaves the marble as it is.
    if (canChangeColor && !colors.empty())
        setNewColor(colors[randomIndex(colors.size())]);
    if (canChangeRandomMat && !mats.empty())
        _meshRenderer->setSharedMaterial(mats[randomIndex(mats.size())].get());
}

void TheBall::setNewColor(Rgba color) {
    mProperties->SetProperty(color, 0);
}

} // namespace game
