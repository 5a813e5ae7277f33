#pragma once
// The engine-layer types that the slicer's interfaces are written in, named in the slicer's
// namespace.

#include "platform/core/Math.h"

namespace platform {
class Assets;
class BoxCollider;
class Collider;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class Object;
class Texture;
class Transform;
class World;
struct SubMesh;
} // namespace platform

namespace slicer {

using platform::Aabb;
using platform::Assets;
using platform::BoxCollider;
using platform::Collider;
using platform::GameObject;
using platform::Mat4;
using platform::Material;
using platform::Mesh;
using platform::MeshRenderer;
using platform::Object;
using platform::OptionalAabb;
using platform::Quat;
using platform::Rgba;
using platform::SubMesh;
using platform::Texture;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::World;

} // namespace slicer
