/*
 * Turns a JSON object into a physics material: each key is matched by name and its number checked
 * against a range, and anything else is reported through the field reader.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <limits>

namespace platform {

namespace {

float readNumber(const nlohmann::json& value, const std::string& key, float lowest, float highest,
                 const char* range, FieldReader& r) {
    // The type test comes first, since get<float>() throws on a string. Both ends are allowed:
    // bounciness 1 passes, 1.5 fails.
    if (!value.is_number() || value.get<float>() < lowest || value.get<float>() > highest)
        r.fail("\"" + key + "\" as a number " + range);
    return value.get<float>();
}

} // namespace

void FieldCodec<PhysicsMaterial>::read(const nlohmann::json& j, PhysicsMaterial& out,
                                       FieldReader& r) {
    if (!j.is_object())
        r.fail(R"(a physics material {"friction": 0.6, "bounciness": 0})");
    // Starting from defaults means {"bounciness": 0.5} yields friction 0.6, whatever `out` held
    // before.
    PhysicsMaterial material;
    for (const auto& [key, value] : j.items()) {
        if (key == "friction")
            material.friction =
                readNumber(value, key, 0.0f, std::numeric_limits<float>::max(), "of 0 or more", r);
        else if (key == "bounciness")
            material.bounciness = readNumber(value, key, 0.0f, 1.0f, "in 0...1", r);
        else
            r.fail("\"friction\" or \"bounciness\", not \"" + key + "\"");
    }
    out = material;
}

} // namespace platform
