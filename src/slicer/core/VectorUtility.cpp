#include "slicer/core/VectorUtility.h"

#include <stdexcept>

namespace slicer {

namespace {

// The first point starts the running minimum and maximum; later points replace a component only
// when strictly smaller or greater.
template <class Map>
Aabb boundsOf(const std::vector<Vec3>& vectors, Map map) {
    if (vectors.empty())
        throw std::out_of_range("CalculateBounds: the point list is empty");
    Vec3 low = map(vectors[0]);
    Vec3 high = low;
    for (size_t i = 1; i < vectors.size(); ++i) {
        Vec3 point = map(vectors[i]);
        for (int axis = 0; axis < 3; ++axis) {
            if (point[axis] > high[axis])
                high[axis] = point[axis];
            if (point[axis] < low[axis])
                low[axis] = point[axis];
        }
    }
    return Aabb::fromMinMax(low, high);
}

} // namespace

Aabb VectorUtility::CalculateBounds(const std::vector<Vec3>& vectors, const Mat4& matrix) {
    return boundsOf(vectors, [&matrix](Vec3 v) { return TransformVector(v, matrix); });
}

Aabb VectorUtility::CalculateBounds(const std::vector<Vec3>& vectors) {
    return boundsOf(vectors, [](Vec3 v) { return v; });
}

} // namespace slicer
