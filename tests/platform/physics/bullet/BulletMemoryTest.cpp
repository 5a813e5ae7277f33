// Bullet's heap hands out aligned blocks that keep their bytes apart, small and large, hands a
// freed block out again, and counts what is asked of it; under AddressSanitizer, a read of a
// freed block is caught.

#include "platform/physics/bullet/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

struct Block {
    unsigned char* data;
    int size;
};

TEST(BulletMemory, BlocksOfEverySizeAreAlignedAndKeepTheirBytesApart) {
    BulletMemory::install();
    size_t before = BulletMemory::requests();
    std::vector<Block> blocks;
    // Sizes within a slab's block sizes and beyond them; several of each, so that blocks share a
    // slab.
    for (int size : {1, 15, 16, 17, 48, 200, 1023, 1024, 1025, 70000}) {
        for (int copy = 0; copy < 5; ++copy) {
            auto* data = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u) << size << " bytes";
            blocks.push_back({data, size});
        }
    }
    EXPECT_EQ(BulletMemory::requests() - before, blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        std::memset(blocks[i].data, static_cast<int>(i), static_cast<size_t>(blocks[i].size));
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::vector<unsigned char> expected(static_cast<size_t>(blocks[i].size),
                                            static_cast<unsigned char>(i));
        EXPECT_EQ(std::memcmp(blocks[i].data, expected.data(), expected.size()), 0)
            << "block " << i << " of " << blocks[i].size << " bytes was written over";
    }
    for (const Block& block : blocks)
        btAlignedFree(block.data);
}

TEST(BulletMemory, AFreedSmallBlockIsHandedOutAgain) {
    BulletMemory::install();
    void* first = btAlignedAlloc(40, 16);
    btAlignedFree(first);
    void* second = btAlignedAlloc(40, 16);
    EXPECT_EQ(second, first);
    btAlignedFree(second);
    btAlignedFree(nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
#define BULLET_MEMORY_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BULLET_MEMORY_TEST_ASAN 1
#endif
#endif

#ifdef BULLET_MEMORY_TEST_ASAN
TEST(BulletMemoryDeathTest, AReadOfAFreedSmallBlockIsCaughtUnderAddressSanitizer) {
    BulletMemory::install();
    auto* block = static_cast<volatile int*>(btAlignedAlloc(64, 16));
    block[4] = 7;
    btAlignedFree(const_cast<int*>(block));
    EXPECT_DEATH((void)block[4], "use-after-poison");
}
#endif

} // namespace
