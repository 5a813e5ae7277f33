// Counts every allocation of this test program, to show that repeated slicing allocates nothing
// once the scratch lists have grown.

#include "platform/mesh/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "slicer/core/MatrixUtility.h"
#include "slicer/core/SliceUtility.h"
#include "slicer/core/SlicerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace platform;
using namespace slicer;

// With optimisation GCC inlines the malloc of the replaced operator new and the free of the
// replaced delete into callers and reports them as mismatched; they are this program's own pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The library's nothrow form (temporary buffers of std::inplace_merge) must come from the same
// malloc as the replaced delete frees into.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

class SliceAllocationTest : public SlicerFixture {};

} // namespace

TEST_F(SliceAllocationTest, RepeatedSlicesAllocateNothingOnceWarm) {
    child->setLocalEulerAngles({10, 20, 30});
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    for (int i = 0; i < 999; ++i) {
        float f = static_cast<float>(i) / 999.0f;
        positions.push_back({f * 2 - 1, f, 1 - f});
        uvs.push_back({f, 1 - f});
    }
    Mesh source;
    source.setVertices(positions);
    source.setUVs(0, uvs);
    std::vector<int32_t> triangles{0, 1, 2, 3, 4, 998};
    source.setTriangles(triangles);
    Mesh modified;
    modified.setVertices(positions);
    Texture texture;
    Material material;
    material.setMainTexture(&texture);
    auto* renderer = engine().world().createObject("Shown")->addComponent<MeshRenderer>();
    renderer->setSharedMaterial(&material);
    Aabb complete{{0, 0, 0}, {1, 1, 1}};
    Aabb sliced{{0.1f, 0, 0}, {0.5f, 0.5f, 0.5f}};

    SliceHash vertHash;
    SliceHash uvHash;
    auto sliceAll = [&](float k) {
        vertHash = SliceUtility::SliceVerts(source, modified, *child, {k, 1, k}, *root, complete,
                                            sliced, false, vertHash);
        uvHash =
            SliceUtility::SliceUvs(source, modified, *renderer, *child, {k, 1, k}, false, uvHash);
    };
    sliceAll(2.0f); // grows the scratch lists and the modified mesh's channel

    long probe = allocations.load();
    Mesh grown;
    grown.setVertices(positions);
    ASSERT_GT(allocations.load(), probe) << "the counter sees the library's allocations";

    long before = allocations.load();
    for (int i = 0; i < 10; ++i)
        sliceAll(i % 2 ? 2.0f : 3.0f); // a new size every time, so every call slices
    SliceHash lastSlice = vertHash;
    sliceAll(2.0f); // and one unchanged call
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(vertHash, lastSlice) << "the last call found its inputs unchanged";
    // The offset of 0.1 runs along root x: in the turned child's space, the inverse's first
    // column.
    const Mat4 toRoot = MatrixUtility::BuildTransformMatrix(*child, *root);
    const Vec3 offset = Vec3(MatrixUtility::Inverse(toRoot)[0]) * 0.1f;
    EXPECT_FLOAT_EQ(modified.vertices()[998].x,
                    SliceUtility::SliceVector(positions[998] + offset, toRoot, {2, 1, 2},
                                              sliced.center, complete.extents, sliced.extents)
                        .x);
}
