/*
 * Compares the ways BandSlicer can process an array with its simplest result. Slicing single
 * points gives the expected values for every width and length; after that, results of sliceAll
 * serve as the reference for slicing in place, sharing among threads and writing large targets
 * past the caches. The inputs come from a few band cases, two matrices and points crowded around
 * the slice planes, where a different comparison or rounding in one path would show. Widths beyond
 * what the machine runs are left out, and checks that need streamed stores skip themselves where
 * the cache is too large.
 */
#include "slicer/core/BandSlicer.h"
#include "support/FloatBits.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

using namespace platform;
using namespace slicer;

namespace {

// The fields follow the order of the BandSlicer constructor. complete and sliced are half extents
// around center: on y of the first case the faces lie at -0.5 ± 2, so -2.5 and 1.5, and the slice
// planes at -0.5 ± 1, so -1.5 and 0.5.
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

// offset is added to a point before it is sliced through matrix; the tests derive the inverse from
// matrix themselves.
struct Space {
    const char* what;
    Mat4 matrix;
    Vec3 offset;
};

// The identity keeps points on the slice planes exactly there; the other map moves them off.
std::vector<Space> spaces() {
    // Read from the right: a point is scaled, then rotated, then moved.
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
        // Five positions with both neighbouring floats make 15 values per axis. The exact values
        // tell < from <=, and the neighbours catch a plane that is off by one rounding step.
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
            // The axes step through their lists at strides 2, 3 and 4, and the upper half of the
            // range means a random coordinate. Point 8 gets picks 16, 24 and 2 of 30: random x and
            // y, and on z the float just above the lower face.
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
        // Relies on the enumerators' values growing with the width.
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
                    // Filled with a marker so that a point sliceAll skips does not pass as a zero
                    // result.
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
        // Source and target are the same memory here, so a path that wrote a point before reading
        // it would show. The 157 points are no multiple of 4 or 8, so both wide loops leave a
        // rest.
        std::vector<Vec3> inPlace = points;
        bands.sliceAll(inPlace, inPlace, space.offset, space.matrix, inverse, width);
        EXPECT_EQ(inPlace, apart) << "width " << static_cast<int>(width);
    }
}

namespace {

// Equal bits, or both not a number (whatever their payloads).
bool sameBits(float a, float b) {
    // Ordinary equality would reject two NaNs and accept 0 against -0; this does the opposite on
    // both counts.
    return (std::isnan(a) && std::isnan(b)) || floatBits(a) == floatBits(b);
}

::testing::AssertionResult sameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " points against " << b.size();
    for (size_t i = 0; i < a.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            if (!sameBits(a[i][axis], b[i][axis]))
                return ::testing::AssertionFailure() << "point " << i << ", axis " << axis << ": "
                                                     << a[i][axis] << " against " << b[i][axis];
        }
    }
    return ::testing::AssertionSuccess();
}

// The points of pointsFor with not-a-number and infinite coordinates among them.
std::vector<Vec3> pointsWithNonFinite(const BandCase& c, size_t count) {
    std::vector<Vec3> points = pointsFor(c, count);
    const float odd[] = {NAN, -NAN, INFINITY, -INFINITY};
    // Each step of 37 moves on by one axis and one odd value: point 5 gets -NAN on z, point 42
    // INFINITY on x, point 79 -INFINITY on y.
    for (size_t i = 5; i < count; i += 37)
        points[i][i % 3] = odd[i % 4];
    return points;
}

} // namespace

// However few points each thread is given, pieces start on whole chunks of the widest path and
// the last one takes the tail, so every point goes through the steps it takes on one thread.
TEST(BandSlicer, SharingAmongThreadsGivesTheBitsOfOneThread) {
    // Several lengths sit on or next to multiples of 64, with 0 and 1 as the smallest and 4099
    // using every point generated.
    const size_t lengths[] = {0, 1, 63, 64, 65, 127, 128, 129, 200, 257, 1000, 4099};
    const size_t pointsPerThread[] = {1, 63, 64, 100, 500};
    for (const BandCase& c : bandCases) {
        BandSlicer bands(c.size, c.center, c.complete, c.sliced);
        const std::vector<Vec3> points = pointsWithNonFinite(c, 4099);
        for (const Space& space : spaces()) {
            const Mat4 inverse = glm::inverse(space.matrix);
            for (BandSlicer::Width width : widths()) {
                for (size_t length : lengths) {
                    std::span<const Vec3> source(points.data(), length);
                    std::vector<Vec3> alone(length);
                    bands.sliceAll(source, alone, space.offset, space.matrix, inverse, width);
                    for (size_t perThread : pointsPerThread) {
                        std::vector<Vec3> shared(length, Vec3(-7));
                        // The marker also exposes a gap between two threads' pieces.
                        bands.sliceAll(source, shared, space.offset, space.matrix, inverse, width,
                                       perThread);
                        ASSERT_TRUE(sameBits(shared, alone))
                            << c.what << ", " << space.what << ", width " << static_cast<int>(width)
                            << ", length " << length << ", " << perThread << " points per thread";
                    }
                }
            }
        }
    }
}

TEST(BandSlicer, SharedSlicingInPlaceGivesTheBitsOfOneThread) {
    const BandCase& c = bandCases[0];
    BandSlicer bands(c.size, c.center, c.complete, c.sliced);
    const Space space = spaces()[1];
    const Mat4 inverse = glm::inverse(space.matrix);
    const std::vector<Vec3> points = pointsWithNonFinite(c, 3001);
    std::vector<Vec3> alone(points.size());
    bands.sliceAll(points, alone, space.offset, space.matrix, inverse);
    std::vector<Vec3> inPlace = points;
    bands.sliceAll(inPlace, inPlace, space.offset, space.matrix, inverse, BandSlicer::widest(), 70);
    EXPECT_TRUE(sameBits(inPlace, alone));
}

// An array beyond half the last-level cache is written past the caches, on one thread and
// shared among the pool's: the bits of the plain form, which stores through the caches.
TEST(BandSlicer, StreamedStoresGiveTheBitsOfCachedOnes) {
    const BandCase& c = bandCases[0];
    BandSlicer bands(c.size, c.center, c.complete, c.sliced);
    const Space space = spaces()[1];
    const Mat4 inverse = glm::inverse(space.matrix);
    const std::vector<Vec3> points = pointsWithNonFinite(c, 4'000'037);
    std::vector<Vec3> cached(points.size());
    // 4,000,037 points of 12 bytes come to about 48 MB, which exceeds half of a cache of up to 96
    // MB; on a larger one the targets would not be streamed and there would be nothing to compare.
    if (!BandSlicer::streamsStores(cached))
        GTEST_SKIP() << "this machine's last-level cache is larger than 96 MB";
    bands.sliceAll(points, cached, space.offset, space.matrix, inverse, BandSlicer::Width::One);
    std::vector<Vec3> alone(points.size());
    bands.sliceAll(points, alone, space.offset, space.matrix, inverse, BandSlicer::widest());
    EXPECT_TRUE(sameBits(alone, cached)) << "one thread";
    std::vector<Vec3> shared(points.size());
    bands.sliceAll(points, shared, space.offset, space.matrix, inverse);
    EXPECT_TRUE(sameBits(shared, cached)) << "shared";
}

TEST(BandSlicer, StreamsOnlyLargeTargetsThatStartOn16Bytes) {
    std::vector<Vec3> small(1000);
    EXPECT_FALSE(BandSlicer::streamsStores(small));
    // 8,000,001 points from the first that starts on 16 bytes (allocators may give only 8).
    std::vector<Vec3> storage(8'000'004);
    // Stepping by 12 bytes from an address divisible by 4 reaches a multiple of 16 within three
    // steps, hence the three spare points: from remainder 8 the next ones are 4 and 0.
    size_t first = 0;
    while (reinterpret_cast<uintptr_t>(storage.data() + first) % 16 != 0)
        ++first;
    const std::span<const Vec3> large = std::span<const Vec3>(storage).subspan(first, 8'000'001);
    if (!BandSlicer::streamsStores(large))
        GTEST_SKIP() << "this machine's last-level cache is larger than 192 MB";
    // Dropping the first point leaves 8,000,000, still about 96 MB, but starts the span 12 bytes
    // past a multiple of 16, so the start alone decides.
    EXPECT_FALSE(BandSlicer::streamsStores(large.subspan(1)));
}
