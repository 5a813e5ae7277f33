/*
 * Reads vectors, quaternions, colours and boxes from JSON arrays and objects. Each read checks the
 * shape, takes its floats through the float codec into locals and assigns the target last, so a
 * refused value leaves the target as it was.
 */
#include "platform/core/FieldCodec.h"

namespace platform {

namespace {

template <int N>
void readFloats(const nlohmann::json& j, float (&values)[N], FieldReader& r) {
    std::string expected = "an array of " + std::to_string(N) + " numbers";
    // Since fail never returns, the indexing below stays inside the array.
    if (!j.is_array() || j.size() != N)
        r.fail(expected);
    for (size_t i = 0; i < N; ++i) {
        if (!j[i].is_number())
            r.fail(expected);
        FieldCodec<float>::read(j[i], values[i], r);
    }
}

} // namespace

void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& out, FieldReader& r) {
    float v[2];
    readFloats(j, v, r);
    out = {v[0], v[1]};
}

void FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& out, FieldReader& r) {
    float v[3];
    readFloats(j, v, r);
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Vec4>::read(const nlohmann::json& j, Vec4& out, FieldReader& r) {
    float v[4];
    readFloats(j, v, r);
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<Quat>::read(const nlohmann::json& j, Quat& out, FieldReader& r) {
    float v[4];
    readFloats(j, v, r);
    // The JSON order is x, y, z, w, but this constructor takes w first: [0, 0, 0, 1] becomes
    // Quat(1, 0, 0, 0).
    Quat q(v[3], v[0], v[1], v[2]);
    // The dot product is the squared length, so lengths below about 1e-6 are refused.
    if (glm::dot(q, q) < 1e-12f)
        r.fail("a rotation quaternion [x, y, z, w] of non-zero length");
    out = q;
}

void FieldCodec<Rgba>::read(const nlohmann::json& j, Rgba& out, FieldReader& r) {
    float v[4];
    readFloats(j, v, r);
    out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<Aabb>::read(const nlohmann::json& j, Aabb& out, FieldReader& r) {
    // The size test also refuses extra keys.
    if (!j.is_object() || !j.contains("center") || !j.contains("extents") || j.size() != 2)
        r.fail("an object with \"center\" and \"extents\"");
    Aabb box;
    FieldCodec<Vec3>::read(j["center"], box.center, r);
    FieldCodec<Vec3>::read(j["extents"], box.extents, r);
    out = box;
}

} // namespace platform
