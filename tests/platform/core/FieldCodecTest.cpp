// Authored values read back as written: integers of every width keep every bit and refuse what
// does not fit, floats refuse numbers beyond their range, enumerations are written by name,
// and boxes round-trip by centre and extents.

#include "platform/core/FieldCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

using namespace platform;

namespace {

// Not every value is named, and the named ones do not run from 0 without a gap.
enum class Lamp { Off, On, Blinking = 5, Unnamed = 7 };

// The argument's value is unused; its type selects this overload. The order of the entries is the
// order in which refusal messages list the names, and leaving out Unnamed makes 7 as unacceptable
// as a number that has no enumerator.
constexpr std::array<std::pair<Lamp, std::string_view>, 3> enumNames(Lamp) {
    return {{{Lamp::Off, "off"}, {Lamp::On, "on"}, {Lamp::Blinking, "blinking"}}};
}

/// Refuses by throwing what the reader was told it expected; scene files have no references.
class ThrowingReader : public FieldReader {
public:
    // None of the types read in these tests holds a reference, so both lookups can answer null.
    Object* object(const nlohmann::json&, const ComponentKind*) override { return nullptr; }
    Object* asset(const nlohmann::json&, std::type_index) override { return nullptr; }
    // Does not return, so a codec that calls it stops there. The exception carries just the
    // expectation, which lets the tables compare the whole message.
    [[noreturn]] void fail(const std::string& expected) override {
        throw std::runtime_error(expected);
    }
};

class NoWriter : public FieldWriter {
public:
    nlohmann::json object(const Object*) override { return nullptr; }
    nlohmann::json asset(const Object*) override { return nullptr; }
};

/// Reads `json` as a T and writes it back, as loading and then saving a scene does.
template <class T>
std::string resaved(const char* json) {
    ThrowingReader reader;
    NoWriter writer;
    T value{};
    FieldCodec<T>::read(nlohmann::json::parse(json), value, reader);
    return FieldCodec<T>::write(value, writer).dump();
}

/// What reading `json` as a T was refused with; empty when it was read.
template <class T>
std::string refusal(const char* json) {
    ThrowingReader reader;
    T out{};
    try {
        // Parse errors of nlohmann::json do not derive from std::runtime_error, so a malformed
        // table entry escapes the catch and fails the test instead of passing for a refusal.
        FieldCodec<T>::read(nlohmann::json::parse(json), out, reader);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// One row of the round-trip table. The function pointer holds an instantiation of resaved, which
// lets rows for different types share an array.
struct Resave {
    const char* what;
    std::string (*resave)(const char*);
    const char* json;
    const char* saved;
};

// 9223372036854775809 is 2^63 + 1, whose 64 significant bits do not fit a double's 53, so a detour
// through floating point would lose the last one. Numbers are accepted for an enumeration when
// they belong to a named value: 5 is read as Blinking and saved as its name.
const Resave resaves[] = {
    {"largest uint64", resaved<uint64_t>, "18446744073709551615", "18446744073709551615"},
    {"uint64 with its top and bottom bits", resaved<uint64_t>, "9223372036854775809",
     "9223372036854775809"},
    {"uint64 zero", resaved<uint64_t>, "0", "0"},
    {"smallest int64", resaved<int64_t>, "-9223372036854775808", "-9223372036854775808"},
    {"negative int32", resaved<int32_t>, "-7", "-7"},
    {"uint32 above the int32 range", resaved<uint32_t>, "4000000000", "4000000000"},
    {"enumeration by name", resaved<Lamp>, R"("blinking")", R"("blinking")"},
    {"enumeration by the number of a named value", resaved<Lamp>, "5", R"("blinking")"},
    {"enumeration by number zero", resaved<Lamp>, "0", R"("off")"},
};

// Like Resave, but expected is the exact text given to fail().
struct Refusal {
    const char* what;
    std::string (*refuse)(const char*);
    const char* json;
    const char* expected;
};

// A value of the wrong sort gets "an integer", while a whole number that does not fit gets "an
// integer in range". 4294967301 is 2^32 + 5, so cutting it to 32 bits before the lookup would give
// 5 and wrongly find "blinking".
const Refusal refusals[] = {
    {"negative uint64", refusal<uint64_t>, "-1", "an integer in range"},
    {"int64 past its largest", refusal<int64_t>, "9223372036854775808", "an integer in range"},
    {"int32 past its largest", refusal<int32_t>, "2147483648", "an integer in range"},
    {"uint8 past its largest", refusal<uint8_t>, "256", "an integer in range"},
    {"integer with a fraction", refusal<int32_t>, "1.5", "an integer"},
    {"integer as a string", refusal<uint64_t>, R"("12")", "an integer"},
    {"box without extents", refusal<Aabb>, R"({"center": [0, 0, 0]})",
     R"(an object with "center" and "extents")"},
    {"box with a short centre", refusal<Aabb>, R"({"center": [0, 0], "extents": [1, 1, 1]})",
     "an array of 3 numbers"},
    {"unknown enumeration name", refusal<Lamp>, R"("dim")",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not "dim")"},
    {"enumeration name in another case", refusal<Lamp>, R"("Off")",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not "Off")"},
    {"enumeration number in a gap", refusal<Lamp>, "2",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not 2)"},
    {"enumeration number of an unnamed value", refusal<Lamp>, "7",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not 7)"},
    {"negative enumeration number", refusal<Lamp>, "-1",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not -1)"},
    {"enumeration number that wraps to a named one", refusal<Lamp>, "4294967301",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not 4294967301)"},
    {"enumeration as a flag", refusal<Lamp>, "true",
     R"(one of "off", "on", "blinking" (or their numbers 0, 1, 5), not true)"},
};

} // namespace

TEST(FieldCodecs, ValuesSaveAsTheyWereReadAndEnumerationsSaveByName) {
    for (const Resave& c : resaves)
        EXPECT_EQ(c.resave(c.json), c.saved) << c.what;
}

TEST(FieldCodecs, ValuesThatDoNotFitAreRefusedWithWhatWasExpected) {
    for (const Refusal& c : refusals)
        EXPECT_EQ(c.refuse(c.json), c.expected) << c.what;
}

TEST(FieldCodecs, FloatsRefuseNumbersBeyondTheirRange) {
    // The largest float is about 3.4028e38, so 3.4e38 is read and -3.5e38 is not. One component
    // out of range is enough to refuse a Vec3, and the message is that of the component, not of
    // the array.
    EXPECT_EQ(refusal<float>("1e39"), "a number within the range of a float");
    EXPECT_EQ(refusal<float>("-3.5e38"), "a number within the range of a float");
    EXPECT_EQ(refusal<Vec3>("[0, 1e39, 0]"), "a number within the range of a float");
    EXPECT_EQ(refusal<float>("3.4e38"), "");
    EXPECT_EQ(refusal<double>("1e300"), "");
}

TEST(FieldCodecs, BoxesRoundTripByCentreAndExtents) {
    Aabb box{{1.5f, -2.0f, 0.1f}, {0.25f, 3.0f, 1e-7f}};
    NoWriter writer;
    ThrowingReader reader;
    Aabb out;
    // Goes through text rather than handing the JSON value over directly, so the digits printed
    // for 0.1f and 1e-7f, which have no exact binary form, must be enough to restore the same
    // floats.
    FieldCodec<Aabb>::read(nlohmann::json::parse(FieldCodec<Aabb>::write(box, writer).dump()), out,
                           reader);
    EXPECT_EQ(out, box);
}
