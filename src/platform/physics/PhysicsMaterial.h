#pragma once
// How a collider's surface meets another: friction and bounciness. Where two colliders touch,
// Bullet's rule applies: the friction of the contact is the product of both frictions, and its
// restitution the product of both bouncinesses (so a bouncy ball rebounds from a floor only as
// far as the floor is bouncy too). Authored on a collider as
// "material": {"friction": 0.6, "bounciness": 0.8}; a key left out keeps its default.

#include "platform/core/FieldCodec.h"

namespace platform {

struct PhysicsMaterial {
    /// Coulomb friction, 0 or more; usually 0.6.
    float friction = 0.6f;
    /// Share of the speed kept when bouncing off, in 0...1; usually 0.
    float bounciness = 0.0f;

    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

template <>
struct FieldCodec<PhysicsMaterial> {
    static void read(const nlohmann::json& j, PhysicsMaterial& out, FieldReader& r);
    static nlohmann::json write(const PhysicsMaterial& material, FieldWriter&) {
        return {{"friction", material.friction}, {"bounciness", material.bounciness}};
    }
};

} // namespace platform
