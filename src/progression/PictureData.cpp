/*
 * Looks up the current picture's entry in several parallel tables, all indexed like allPictures.
 * The Return methods for a single picture go through current, which turns the stored index into a
 * valid one and falls back to a default entry. awake publishes the instance and reports short
 * tables, and start applies the ground colour.
 */
#include "progression/PictureData.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/store/PrefsStore.h"
#include "progression/StoreKeys.h"

#include <fmt/format.h>

namespace game {

using namespace platform;

const ComponentKind& PictureData::staticKind() {
    static const ComponentKind kind = ComponentKind::define<PictureData>("PictureData")
                                          .field("ballToWin", &PictureData::ballToWin)
                                          .field("allGradients", &PictureData::allGradients)
                                          .field("allPictures", &PictureData::allPictures)
                                          .field("levelColor", &PictureData::levelColor)
                                          .field("pipeColor", &PictureData::pipeColor)
                                          .field("groundMeshRend", &PictureData::groundMeshRend);
    return kind;
}

// A short table is only logged, not repaired: lookups beyond its end give the default entry, for
// example 0 balls. Longer tables pass, as their extra entries are not reached.
void PictureData::awake() {
    instance = this;
    size_t pictures = allPictures.size();
    auto check = [&](const char* table, size_t size) {
        if (size < pictures)
            World::current().log().error(
                fmt::format("PictureData on \"{}\": {} has {} entries for {} pictures",
                            gameObject().name(), table, size, pictures));
    };
    check("ballToWin", ballToWin.size());
    check("allGradients", allGradients.size());
    check("levelColor", levelColor.size());
    check("pipeColor", pipeColor.size());
}

void PictureData::start() {
    if (Material* own = groundMeshRend->material())
        own->setColor(ReturnLevelColor());
}

int PictureData::getCurrentIndex() const {
    return PrefsStore::current().get(StoreKeys::pictureIndex);
}

// The number of pictures, not the size of the table asked, sets the wrap, so all tables are read
// at the same index.
template <class T>
const T& PictureData::current(const std::vector<T>& table) const {
    // Static, so that the returned reference stays valid after the call; there is one such default
    // for each entry type.
    static const T none{};
    auto pictures = static_cast<int64_t>(allPictures.size());
    // Without pictures the remainder below would divide by zero.
    if (pictures == 0)
        return none;
    int64_t index = getCurrentIndex() % pictures;
    // The remainder keeps the sign of the stored index: with 5 pictures, 7 gives 2, while -1 gives
    // -1 and becomes 4.
    auto wrapped = static_cast<size_t>(index < 0 ? index + pictures : index);
    return wrapped < table.size() ? table[wrapped] : none;
}

float PictureData::ReturnBallsToWin() const {
    return current(ballToWin);
}

const Gradient& PictureData::ReturnGradient() const {
    return current(allGradients);
}

Sprite* PictureData::ReturnCurrentPicture() const {
    return current(allPictures).get();
}

Rgba PictureData::ReturnLevelColor() const {
    return current(levelColor);
}

Rgba PictureData::ReturnPipeColor() const {
    return current(pipeColor);
}

int PictureData::ReturnTotalPictures() const {
    return static_cast<int>(allPictures.size());
}

} // namespace game
