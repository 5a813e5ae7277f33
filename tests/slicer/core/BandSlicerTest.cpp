#include "slicer/core/BandSlicer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace platform;
using namespace slicer;

namespace {

struct BandCase {
    const char* what;
    Vec3 size, center, complete, sliced;
};

const BandCase bandCases[] = {
    {"every band on every axis", {2, 3, 0.5f}, {0.25f, -0.5f, 0}, {1, 2, 1}, {0.5f, 1, 0.25f}},
    {"slices 0", {2, 2, 2}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
    {"negative slices", {2, 0.5f, 3}, {0, 0.1f, 0}, {1, 1, 1}, {-0.5f, -0.2f, -1}},
    {"size 0", {0, 0, 0}, {0.1f, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
};

struct Space {
    const char* what;
    Mat4 matrix;
    Vec3 offset;
};

// The identity keeps points on the slice planes exactly there; the other map moves them off.
std::vector<Space> spaces() {
    Mat4 moved = glm::translate(Mat4(1.0f), Vec3(0.3f, -0.2f, 0.5f)) *
                 glm::mat4_cast(glm::quat(glm::radians(Vec3(35, -50, 15)))) *
                 glm::scale(Mat4(1.0f), Vec3(1.5f, 0.7f, 2.0f));
    return {{"identity", Mat4(1.0f), Vec3(0)}, {"rotated, scaled, moved", moved, {0.1f, 0, -0.2f}}};
}

// Per axis the planes, the faces, the centre and their next floats, then random coordinates,
// mixed across the axes so that the lanes of a block take different bands.
std::vector<Vec3> pointsFor(const BandCase& c, size_t count) {
    std::vector<float> special[3];
    for (int axis = 0; axis < 3; ++axis) {
        float m = c.center[axis];
        float e = c.complete[axis];
        float s = c.sliced[axis];
        for (float v : {m - e, m - s, m, m + s, m + e}) {
            special[axis].push_back(v);
            special[axis].push_back(std::nextafter(v, -INFINITY));
            special[axis].push_back(std::nextafter(v, INFINITY));
        }
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-2.5f, 2.5f);
    std::vector<Vec3> points(count);
    for (size_t i = 0; i < count; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const std::vector<float>& list = special[axis];
            size_t pick = (i * (axis + 2)) % (2 * list.size());
            points[i][axis] = pick < list.size() ? list[pick] : coordinate(random);
        }
    }
    return points;
}

std::vector<BandSlicer::Width> widths() {
    std::vector<BandSlicer::Width> all;
    for (BandSlicer::Width w :
         {BandSlicer::Width::One, BandSlicer::Width::Four, BandSlicer::Width::Eight}) {
        if (static_cast<int>(w) <= static_cast<int>(BandSlicer::widest()))
            all.push_back(w);
    }
    return all;
}

} // namespace

// Lengths up to a few of the widest chunks: each wide loop's whole chunks, its last partial
// chunk and the plain tail, at every width the machine runs.
TEST(BandSlicer, EveryWidthAndLengthGivesTheBitsOfThePointForm) {
    const size_t longest = 200;
    for (const BandCase& c : bandCases) {
        BandSlicer bands(c.size, c.center, c.complete, c.sliced);
        const std::vector<Vec3> points = pointsFor(c, longest);
        for (const Space& space : spaces()) {
            Mat4 inverse = glm::inverse(space.matrix);
            std::vector<Vec3> expected(longest);
            for (size_t i = 0; i < longest; ++i)
                expected[i] = bands.slice(points[i] + space.offset, space.matrix, inverse);
            for (BandSlicer::Width width : widths()) {
                for (size_t length = 0; length <= longest; ++length) {
                    std::span<const Vec3> source(points.data(), length);
                    std::vector<Vec3> target(length, Vec3(-7));
                    bands.sliceAll(source, target, space.offset, space.matrix, inverse, width);
                    for (size_t i = 0; i < length; ++i)
                        ASSERT_EQ(target[i], expected[i])
                            << c.what << ", " << space.what << ", width " << static_cast<int>(width)
                            << ", length " << length << ", point " << i;
                }
            }
        }
    }
}

TEST(BandSlicer, SlicesInPlaceAtEveryWidth) {
    const BandCase& c = bandCases[0];
    BandSlicer bands(c.size, c.center, c.complete, c.sliced);
    const Space space = spaces()[1];
    const Mat4 inverse = glm::inverse(space.matrix);
    const std::vector<Vec3> points = pointsFor(c, 157);
    for (BandSlicer::Width width : widths()) {
        std::vector<Vec3> apart(points.size());
        bands.sliceAll(points, apart, space.offset, space.matrix, inverse, width);
        std::vector<Vec3> inPlace = points;
        bands.sliceAll(inPlace, inPlace, space.offset, space.matrix, inverse, width);
        EXPECT_EQ(inPlace, apart) << "width " << static_cast<int>(width);
    }
}
