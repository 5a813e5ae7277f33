// Authored values read back as written: integers of every width keep every bit and refuse what
// does not fit, floats and enumerations refuse numbers beyond their range, and boxes round-trip
// by centre and extents.

#include "platform/core/FieldCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

using namespace platform;

namespace {

/// Refuses by throwing what the reader was told it expected; scene files have no references.
class ThrowingReader : public FieldReader {
public:
    Object* object(const nlohmann::json&, const ComponentKind*) override { return nullptr; }
    Object* asset(const nlohmann::json&, std::type_index) override { return nullptr; }
    [[noreturn]] void fail(const std::string& expected) override {
        throw std::runtime_error(expected);
    }
};

class NoWriter : public FieldWriter {
public:
    nlohmann::json object(const Object*) override { return nullptr; }
    nlohmann::json asset(const Object*) override { return nullptr; }
};

/// Writes `value`, prints and parses the JSON as a scene file would, and reads it back.
template <class T>
T roundTrip(const T& value) {
    NoWriter writer;
    ThrowingReader reader;
    nlohmann::json parsed = nlohmann::json::parse(FieldCodec<T>::write(value, writer).dump());
    T out{};
    FieldCodec<T>::read(parsed, out, reader);
    return out;
}

template <class T>
std::string refusal(const char* json) {
    ThrowingReader reader;
    T out{};
    try {
        FieldCodec<T>::read(nlohmann::json::parse(json), out, reader);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(FieldCodecs, IntegersOfEveryWidthKeepEveryBit) {
    EXPECT_EQ(roundTrip<uint64_t>(std::numeric_limits<uint64_t>::max()),
              std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(roundTrip<uint64_t>(0x8000000000000001ull), 0x8000000000000001ull);
    EXPECT_EQ(roundTrip<uint64_t>(0), 0u);
    EXPECT_EQ(roundTrip<int64_t>(std::numeric_limits<int64_t>::min()),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(roundTrip<int32_t>(-7), -7);
    EXPECT_EQ(roundTrip<uint32_t>(4000000000u), 4000000000u);
}

TEST(FieldCodecs, IntegersThatDoNotFitAreRefused) {
    EXPECT_EQ(refusal<uint64_t>("-1"), "an integer in range");
    EXPECT_EQ(refusal<int64_t>("9223372036854775808"), "an integer in range");
    EXPECT_EQ(refusal<int32_t>("2147483648"), "an integer in range");
    EXPECT_EQ(refusal<uint8_t>("256"), "an integer in range");
    EXPECT_EQ(refusal<int32_t>("1.5"), "an integer");
    EXPECT_EQ(refusal<uint64_t>("\"12\""), "an integer");
}

enum class Shade : uint8_t { Light, Dark };

TEST(FieldCodecs, FloatsAndEnumerationsRefuseNumbersBeyondTheirRange) {
    EXPECT_EQ(refusal<float>("1e39"), "a number within the range of a float");
    EXPECT_EQ(refusal<float>("-3.5e38"), "a number within the range of a float");
    EXPECT_EQ(refusal<Vec3>("[0, 1e39, 0]"), "a number within the range of a float");
    EXPECT_EQ(refusal<float>("3.4e38"), "");
    EXPECT_EQ(refusal<double>("1e300"), "");
    EXPECT_EQ(refusal<Shade>("256"), "an integer in range");
    EXPECT_EQ(refusal<Shade>("-1"), "an integer in range");
    EXPECT_EQ(refusal<Shade>("1"), "");
}

TEST(FieldCodecs, BoxesRoundTripByCentreAndExtents) {
    Aabb box{{1.5f, -2.0f, 0.1f}, {0.25f, 3.0f, 1e-7f}};
    EXPECT_EQ(roundTrip(box), box);
    EXPECT_EQ(refusal<Aabb>(R"({"center": [0, 0, 0]})"),
              "an object with \"center\" and \"extents\"");
    EXPECT_EQ(refusal<Aabb>(R"({"center": [0, 0], "extents": [1, 1, 1]})"),
              "an array of 3 numbers");
}

} // namespace
