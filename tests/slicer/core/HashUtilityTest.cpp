/*
 * Pins down which inputs share a hash and which do not. Vec3, box and matrix inputs are quantised
 * to thousandths first, so tiny changes leave the hash alone, whereas quaternions, Vec2 and
 * integers are hashed from their exact bits. AppendHash replaces its last argument with the
 * earlier ones hashed into it, which makes the order of inputs matter. Slicing compares such
 * hashes to find out whether its inputs have changed, so a change in these results alters what
 * gets sliced again.
 */
#include "slicer/core/HashUtility.h"
#include "slicer/core/SliceUtility.h"

#include "platform/mesh/Mesh.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>

using namespace platform;
using namespace slicer;

namespace {

const float notANumber = std::numeric_limits<float>::quiet_NaN();
const float infinity = std::numeric_limits<float>::infinity();

SliceHash hashOf(int32_t value) {
    return HashUtility::CalculateHash(value);
}

} // namespace

TEST(HashUtility, QuantisesByThousandthsTruncatingTowardZero) {
    struct Case {
        float x;
        int32_t expected;
    };
    // The expected values follow from scaling by 1000, adding 0.5 and cutting off the fraction:
    // -2.5 gives -2499.5 and so -2499, while -0.0016 gives -1.1 and so -1. Zero therefore takes in
    // more of the negative side, from just above -0.0015 to just below 0.0005. 3.0e6 would scale
    // to 3e9, beyond int32_t, and gets the fixed out-of-range value, as do the infinities and
    // not-a-number.
    const Case cases[] = {
        {0.0005f, 1},
        {0.0004f, 0},
        {-0.0004f, 0},
        {-0.0006f, 0},
        {-0.0016f, -1},
        {-0.00149f, 0},
        {0.00049f, 0},
        {1.0f, 1000},
        {-2.5f, -2499},
        {0.0f, 0},
        {-0.0f, 0},
        {2000000.0f, 2000000000},
        {3.0e6f, HashUtility::OutOfRangeQuantised},
        {-3.0e6f, HashUtility::OutOfRangeQuantised},
        {infinity, HashUtility::OutOfRangeQuantised},
        {-infinity, HashUtility::OutOfRangeQuantised},
        {notANumber, HashUtility::OutOfRangeQuantised},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashUtility::Quantise(c.x), c.expected) << "x = " << c.x;
}

TEST(HashUtility, Vec3HashIgnoresNoiseBelowAThousandth) {
    SliceHash zero = HashUtility::CalculateHash(Vec3(0.0f));
    EXPECT_EQ(HashUtility::CalculateHash(Vec3(0.0001f, 0, 0)), zero);
    // -0.0014 scales to -1.4 + 0.5 = -0.9, which truncates to 0.
    EXPECT_EQ(HashUtility::CalculateHash(Vec3(-0.0014f, 0.0004f, -0.0f)), zero);
    EXPECT_NE(HashUtility::CalculateHash(Vec3(0.0005f, 0, 0)), zero);
    EXPECT_NE(HashUtility::CalculateHash(Vec3(0, 0, 0.0005f)), zero);
    EXPECT_NE(HashUtility::CalculateHash(Vec3(1, 2, 3)), HashUtility::CalculateHash(Vec3(3, 2, 1)));
    EXPECT_EQ(HashUtility::CalculateHash(Vec3(notANumber, 0, 0)),
              HashUtility::CalculateHash(Vec3(notANumber, 0, 0)))
        << "not-a-number hashes the same every time";
}

TEST(HashUtility, ExactFormsSeeEveryBit) {
    // The next float above 1 differs in its last bit: the exact quaternion hash sees it, the
    // quantised Vec3 hash does not.
    float aboveOne = std::nextafter(1.0f, 2.0f);
    EXPECT_NE(HashUtility::CalculateHash(Quat(aboveOne, 0, 0, 0)),
              HashUtility::CalculateHash(Quat(1, 0, 0, 0)));
    EXPECT_EQ(HashUtility::CalculateHash(Vec3(aboveOne, 0, 0)),
              HashUtility::CalculateHash(Vec3(1, 0, 0)));
    // 0.0f and -0.0f compare equal, but their sign bits differ, so an exact hash keeps them apart.
    EXPECT_NE(HashUtility::CalculateHash(Vec2(0.0f, 0)),
              HashUtility::CalculateHash(Vec2(-0.0f, 0)));
    EXPECT_NE(HashUtility::CalculateHash(Vec2(1, 2)), HashUtility::CalculateHash(Vec2(2, 1)));
}

TEST(HashUtility, IntegersEnumsAndFlagsHashTheirFourBytes) {
    // A false flag hashes as 0 whatever its bit position; a true one hashes as 1 shifted left by
    // the position, so 3 gives 8.
    EXPECT_EQ(HashUtility::CalculateHash(false, 3), HashUtility::CalculateHash(false, 4));
    EXPECT_EQ(HashUtility::CalculateHash(false, 3), hashOf(0));
    EXPECT_NE(HashUtility::CalculateHash(true, 3), HashUtility::CalculateHash(true, 4));
    EXPECT_EQ(HashUtility::CalculateHash(true, 3), hashOf(8));
    EXPECT_EQ(HashUtility::CalculateHash(true, 35), hashOf(8)) << "the shift is taken modulo 32";
    EXPECT_EQ(HashUtility::CalculateHash(true, 31), HashUtility::CalculateHash(0x80000000u));
    EXPECT_EQ(HashUtility::CalculateHash(-1), HashUtility::CalculateHash(0xffffffffu));
    EXPECT_EQ(HashUtility::CalculateHash(WrapMode::Mirror), hashOf(2));
    EXPECT_NE(hashOf(1), hashOf(2));
}

TEST(HashUtility, ObjectsHashTheirInstanceId) {
    Mesh a;
    Mesh b;
    EXPECT_EQ(HashUtility::CalculateHash(a), hashOf(a.instanceId()));
    EXPECT_NE(HashUtility::CalculateHash(a), HashUtility::CalculateHash(b));
}

TEST(HashUtility, BoxHashSeesCentreAndExtentsInTheirRoles) {
    Aabb box{{1, 2, 3}, {4, 5, 6}};
    SliceHash base = HashUtility::CalculateHash(box);
    EXPECT_NE(HashUtility::CalculateHash(Aabb{{1, 2, 3.5f}, {4, 5, 6}}), base);
    EXPECT_NE(HashUtility::CalculateHash(Aabb{{1, 2, 3}, {4, 5.5f, 6}}), base);
    // Swapping centre and extents keeps the same six numbers, so this needs a hash in which their
    // places count.
    EXPECT_NE(HashUtility::CalculateHash(Aabb{{4, 5, 6}, {1, 2, 3}}), base);
    EXPECT_EQ(HashUtility::CalculateHash(Aabb{{1.0001f, 2, 3}, {4, 5, 6}}), base);
}

TEST(HashUtility, MatrixHashCoversEveryElementQuantised) {
    Mat4 identity(1.0f);
    SliceHash base = HashUtility::CalculateHash(identity);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            Mat4 changed = identity;
            // 0.01 is ten quantisation steps and must show. 0.0001 is a tenth of a step and is
            // lost, because 0.0001 and 1.0001 still truncate to 0 and 1000.
            changed[column][row] += 0.01f;
            EXPECT_NE(HashUtility::CalculateHash(changed), base) << column << "," << row;
            changed = identity;
            changed[column][row] += 0.0001f;
            EXPECT_EQ(HashUtility::CalculateHash(changed), base) << column << "," << row;
        }
    }
    Mat4 transposed = glm::transpose(Mat4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16));
    EXPECT_NE(HashUtility::CalculateHash(transposed),
              HashUtility::CalculateHash(glm::transpose(transposed)));
}

TEST(HashUtility, SeededHashIsNotSymmetricAndDependsOnSeedAndData) {
    SliceHash a = hashOf(1);
    SliceHash b = hashOf(2);
    SliceHash aIntoB = a;
    HashUtility::AppendHash(a, aIntoB);
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(SliceHash{}.IsValid());
    // A default hash stands for no hash at all, but a zero in one part alone does not make a hash
    // invalid.
    EXPECT_TRUE((SliceHash{0, 1}.IsValid()));
    SliceHash x = b;
    HashUtility::AppendHash(a, x);
    SliceHash y = a;
    HashUtility::AppendHash(b, y);
    EXPECT_NE(x, y);
    SliceHash z = SliceHash{};
    HashUtility::AppendHash(a, z);
    EXPECT_NE(z, x);
}

TEST(HashUtility, SeededHashRefusesMoreThanSixtyFourBytesInEveryBuild) {
    std::array<std::byte, 65> bytes{};
    // 64 bytes is the largest input accepted. The refusal is an exception, which stays in builds
    // where an assert would be compiled out.
    EXPECT_NO_THROW(HashUtility::Hash(std::span(bytes).first(64), {}));
    EXPECT_THROW(HashUtility::Hash(bytes, {}), std::length_error);
}

TEST(HashUtility, SkipSentinelsAreTheHashesOfTheirIntegers) {
    // SliceVerts returns the vertex sentinel while skipping and recognises it on the next call, so
    // a new integer or hash function changes how a stored value is read.
    EXPECT_EQ(SliceUtility::SkipVertHash, hashOf(94771));
    EXPECT_EQ(SliceUtility::SkipUvHash, hashOf(63857));
}

TEST(HashUtility, ChainedAppendDiffersFromAppendingOneByOne) {
    SliceHash a = hashOf(1);
    SliceHash b = hashOf(2);
    SliceHash c = hashOf(3);
    SliceHash chained = c;
    HashUtility::AppendHash(a, b, chained);
    SliceHash oneByOne = c;
    HashUtility::AppendHash(a, oneByOne);
    HashUtility::AppendHash(b, oneByOne);
    EXPECT_NE(chained, oneByOne);

    // The two-input form is (a hashed into b) hashed into the accumulator.
    SliceHash aIntoB = b;
    HashUtility::AppendHash(a, aIntoB);
    SliceHash expected = c;
    HashUtility::AppendHash(aIntoB, expected);
    EXPECT_EQ(chained, expected);
}

TEST(HashUtility, LongerChainsFoldEachInputInTurn) {
    SliceHash in[6];
    for (int i = 0; i < 6; ++i)
        in[i] = hashOf(i + 10);
    // t = in1; t = t hashed into in_k ... ; out = t hashed into out. Built from single appends,
    // where AppendHash(x, y) sets y to x hashed into y.
    auto chain = [&](int count) {
        // For a count of 3, in[0] goes into in[1], that result into in[2], and that into out. next
        // is a copy because AppendHash overwrites its last argument and in[] is needed again for
        // the longer chains.
        SliceHash t = in[0];
        for (int k = 1; k < count; ++k) {
            SliceHash next = in[k];
            HashUtility::AppendHash(t, next);
            t = next;
        }
        SliceHash out = hashOf(99);
        HashUtility::AppendHash(t, out);
        return out;
    };
    // These accumulators must start from the same value as out in the lambda, or no chain would
    // match.
    SliceHash out3 = hashOf(99), out4 = hashOf(99), out5 = hashOf(99), out6 = hashOf(99);
    HashUtility::AppendHash(in[0], in[1], in[2], out3);
    HashUtility::AppendHash(in[0], in[1], in[2], in[3], out4);
    HashUtility::AppendHash(in[0], in[1], in[2], in[3], in[4], out5);
    HashUtility::AppendHash(in[0], in[1], in[2], in[3], in[4], in[5], out6);
    EXPECT_EQ(out3, chain(3));
    EXPECT_EQ(out4, chain(4));
    EXPECT_EQ(out5, chain(5));
    EXPECT_EQ(out6, chain(6));
}
