/*
 * Empties the shared scratch lists and asks each to drop its capacity, so the next use of a list
 * must grow it again.
 */
#include "slicer/core/TempCollections.h"

namespace slicer {

namespace {

template <class T>
void release(std::vector<T>& list) {
    // clear() alone keeps the capacity; shrink_to_fit() then requests its release, which the
    // standard leaves non-binding.
    list.clear();
    list.shrink_to_fit();
}

} // namespace

void TempCollections::Clear() {
    release(Materials);
    release(Colliders);
    release(Integers);
    release(Colors);
    release(Vec4s);
    release(Vec3s);
    release(Vec3s_2);
    release(Vec2s);
    release(Vec2s_2);
}

} // namespace slicer
