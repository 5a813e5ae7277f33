#include "slicer/core/HashUtility.h"

// Inlined: the hashed blocks are at most 80 bytes, where a call into the library costs as much as
// the hashing itself. Same function, same results.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <string>

namespace slicer {

namespace {

// A matrix, 16 words of 4 bytes, fills this exactly.
constexpr size_t maxDataSize = 64;

// Writes the low N bytes of `value`, lowest first, so hashes agree across byte orders: N = 4 turns
// 0x01020304 into 04 03 02 01. N may be at most 8, the size of `value`.
template <size_t N>
void putLittleEndian(std::byte* out, uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &value, N);
    } else {
        for (size_t i = 0; i < N; ++i)
            out[i] = static_cast<std::byte>(value >> (8 * i));
    }
}

// A float's bits (std::bit_cast, which the web build's standard library lacks).
uint32_t bits(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

void putHash(std::byte* out, SliceHash hash) {
    putLittleEndian<8>(out, hash.first);
    putLittleEndian<8>(out + 8, hash.second);
}

// The seeded hash of N bytes known at compile time: XXH3 then takes the path for that length
// directly, which is most of the cost of hashing a few words.
template <size_t N>
SliceHash seededHash(const std::byte* data, SliceHash seed) {
    // Same layout as the block in Hash, so both give equal results for equal bytes and seed.
    std::array<std::byte, 16 + N> block;
    putHash(block.data(), seed);
    std::memcpy(block.data() + 16, data, N);
    XXH128_hash_t hash = XXH3_128bits(block.data(), block.size());
    return {hash.low64, hash.high64};
}

// No type or length tag is mixed in, so values with the same words hash alike: CalculateHash(true,
// 3) equals CalculateHash(8u).
template <size_t N>
SliceHash hashWords(const std::array<uint32_t, N>& words) {
    std::array<std::byte, N * 4> bytes;
    for (size_t i = 0; i < N; ++i)
        putLittleEndian<4>(bytes.data() + 4 * i, words[i]);
    return seededHash<N * 4>(bytes.data(), {});
}

// A negative result wraps to its two's complement bits, so -1 enters as 0xFFFFFFFF.
uint32_t quantisedWord(float x) {
    return static_cast<uint32_t>(HashUtility::Quantise(x));
}

} // namespace

int32_t HashUtility::Quantise(float x) {
    // 1.2344 scales to 1234.9 and gives 1234, while 1.2346 gives 1235. Because truncation goes
    // toward zero, the step for 0 is twice as wide as the others, from about -0.0015 to 0.0005.
    // Tiny changes across a step's edge still alter the result.
    float scaled = x * 1000.0f + 0.5f;
    // Truncation is defined for (-2^31 - 1, 2^31); both bounds are exact floats. NaN fails both.
    if (!(scaled >= -2147483648.0f && scaled < 2147483648.0f))
        return OutOfRangeQuantised;
    // A scaled value of exactly -2^31 passes the check and also yields OutOfRangeQuantised.
    return static_cast<int32_t>(scaled);
}

SliceHash HashUtility::Hash(std::span<const std::byte> data, SliceHash seed) {
    // Checked in every build: the block below has room for no more.
    if (data.size() > maxDataSize)
        throw std::length_error("HashUtility::Hash: data holds " + std::to_string(data.size()) +
                                " bytes; at most " + std::to_string(maxDataSize) +
                                " are hashed at once");
    // Hashing seed and data as one block gives the same result as streaming them in turn.
    std::array<std::byte, 16 + maxDataSize> block;
    putHash(block.data(), seed);
    std::memcpy(block.data() + 16, data.data(), data.size());
    // The length must come from `data`, not from the block: the bytes past the copied data are
    // uninitialised.
    XXH128_hash_t hash = XXH3_128bits(block.data(), 16 + data.size());
    return {hash.low64, hash.high64};
}

// Not symmetric: `hash` follows `seed` in the block, so swapping the two changes the result.
SliceHash HashUtility::HashInto(SliceHash hash, SliceHash seed) {
    std::array<std::byte, 16> bytes;
    putHash(bytes.data(), hash);
    return seededHash<16>(bytes.data(), seed);
}

SliceHash HashUtility::CalculateHash(int32_t s) {
    return CalculateHash(static_cast<uint32_t>(s));
}

SliceHash HashUtility::CalculateHash(uint32_t s) {
    return hashWords(std::array<uint32_t, 1>{s});
}

SliceHash HashUtility::CalculateHash(Quat s) {
    return hashWords(std::array<uint32_t, 4>{bits(s.x), bits(s.y), bits(s.z), bits(s.w)});
}

SliceHash HashUtility::CalculateHash(Vec2 s) {
    return hashWords(std::array<uint32_t, 2>{bits(s.x), bits(s.y)});
}

SliceHash HashUtility::CalculateHash(bool b, int shift) {
    uint32_t value = b ? 1u : 0u;
    // The unsigned remainder keeps the shift within 0 to 31, where it is defined; a shift of -1
    // becomes 31. False hashes alike for every shift.
    return CalculateHash(value << (static_cast<unsigned>(shift) % 32u));
}

SliceHash HashUtility::CalculateHash(Vec3 v) {
    return hashWords(
        std::array<uint32_t, 3>{quantisedWord(v.x), quantisedWord(v.y), quantisedWord(v.z)});
}

SliceHash HashUtility::CalculateHash(const Mat4& m) {
    std::array<uint32_t, 16> words;
    for (int column = 0; column < 4; ++column) {
        // Index column * 4 + row puts the fourth column, m[3], in words 12 to 15.
        for (int row = 0; row < 4; ++row)
            words[static_cast<size_t>(column * 4 + row)] = quantisedWord(m[column][row]);
    }
    return hashWords(words);
}

SliceHash HashUtility::CalculateHash(const Aabb& b) {
    return HashInto(CalculateHash(b.center), CalculateHash(b.extents));
}

// `outHash` is read as the seed before it is overwritten, so it needs a value before the first
// append.
void HashUtility::AppendHash(SliceHash inHash, SliceHash& outHash) {
    outHash = HashInto(inHash, outHash);
}

// Gives H(H(in1, in2), out), with the second argument as seed, whereas two single appends would
// give H(in2, H(in1, out)). Switching between the forms therefore changes the stored result.
void HashUtility::AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash& outHash) {
    outHash = HashInto(HashInto(inHash1, inHash2), outHash);
}

void HashUtility::AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                             SliceHash& outHash) {
    SliceHash t = HashInto(HashInto(inHash1, inHash2), inHash3);
    outHash = HashInto(t, outHash);
}

void HashUtility::AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                             SliceHash inHash4, SliceHash& outHash) {
    SliceHash t = HashInto(HashInto(HashInto(inHash1, inHash2), inHash3), inHash4);
    outHash = HashInto(t, outHash);
}

void HashUtility::AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                             SliceHash inHash4, SliceHash inHash5, SliceHash& outHash) {
    SliceHash t = HashInto(HashInto(HashInto(inHash1, inHash2), inHash3), inHash4);
    outHash = HashInto(HashInto(t, inHash5), outHash);
}

void HashUtility::AppendHash(SliceHash inHash1, SliceHash inHash2, SliceHash inHash3,
                             SliceHash inHash4, SliceHash inHash5, SliceHash inHash6,
                             SliceHash& outHash) {
    SliceHash t = HashInto(HashInto(HashInto(inHash1, inHash2), inHash3), inHash4);
    // Evaluated from the inside out: inputs five and six extend the chain in `t`, and the old
    // `outHash` seeds only the last step. The inputs are copies, so passing `outHash` as one of
    // them is well defined.
    outHash = HashInto(HashInto(HashInto(t, inHash5), inHash6), outHash);
}

} // namespace slicer
