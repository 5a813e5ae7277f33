// Change stamps: every setter of what a cached result may have read gives the object that holds
// it (or the scene object a component sits on) a stamp newer than any count read before, and
// reading leaves every stamp alone.

#include "platform/mesh/Mesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

using ChangeStamps = EngineFixture;

/// A parent with two children; the first carries a mesh filter, a renderer and colliders.
struct Scene {
    // Plain pointers that own nothing: the world creates or adopts all these objects, and the
    // struct is filled anew for each mutation.
    Engine* engine = nullptr;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* sibling = nullptr;
    Mesh* mesh = nullptr;
    Material* material = nullptr;
    Texture* texture = nullptr;
};

struct Mutation {
    // One row of the table below: the name labels a failure, `make` performs the change, and
    // `stamped` picks the object whose stamp must rise. That object is often not the one the
    // setter is called on, since a component's change is recorded on its scene object.
    std::string name;
    std::function<void(Scene&)> make;
    std::function<const Object*(Scene&)> stamped;
};

// The smallest mesh with a face, shared by the filter and the mesh collider of the child.
std::unique_ptr<Mesh> triangle() {
    auto mesh = std::make_unique<Mesh>();
    const std::vector<Vec3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->setVertices(vertices);
    const std::vector<int32_t> indices = {0, 1, 2};
    mesh->setTriangles(indices);
    return mesh;
}

} // namespace

TEST_F(ChangeStamps, EverySetterStampsWhatItChangedAndReadingStampsNothing) {
    // These two pickers serve the rows whose change is recorded on the child or on its parent.
    // Other rows bring their own.
    auto child = [](Scene& s) -> const Object* {
        return s.child;
    };
    auto parent = [](Scene& s) -> const Object* {
        return s.parent;
    };
    // Re-parenting appears three times because one call must stamp three objects: the child, the
    // parent it leaves and the parent it joins. The rows that call mesh() and material() look like
    // reads, but asking for an own copy changes what the component holds, so they count as
    // changes.
    const std::vector<Mutation> mutations = {
        {"local position",
         [](Scene& s) {
             s.child->transform().setLocalPosition({1, 0, 0});
         },
         child},
        {"local rotation",
         [](Scene& s) { s.child->transform().setLocalRotation(Quat(0, 1, 0, 0)); }, child},
        {"local euler angles",
         [](Scene& s) {
             // As in the other transform rows, the value differs from the one the object starts
             // with, so the setter has a real change to record.
             s.child->transform().setLocalEulerAngles({0, 45, 0});
         },
         child},
        {"local scale",
         [](Scene& s) {
             s.child->transform().setLocalScale({2, 2, 2});
         },
         child},
        {"world position",
         [](Scene& s) {
             // The world setters are held to the same rule as the local ones: the child is
             // stamped, whichever space the value was given in.
             s.child->transform().setPosition({0, 3, 0});
         },
         child},
        {"world rotation", [](Scene& s) { s.child->transform().setRotation(Quat(0, 0, 1, 0)); },
         child},
        {"re-parenting: the child", [](Scene& s) { s.child->transform().setParent(nullptr); },
         child},
        {"re-parenting: the old parent", [](Scene& s) { s.child->transform().setParent(nullptr); },
         parent},
        {"re-parenting: the new parent",
         [](Scene& s) { s.child->transform().setParent(&s.sibling->transform()); },
         [](Scene& s) -> const Object* {
             return s.sibling;
         }},
        {"sibling order", [](Scene& s) { s.sibling->transform().setSiblingIndex(0); }, parent},
        {"a new child",
         [](Scene& s) { s.engine->world().createObject("New", &s.parent->transform()); }, parent},
        {"a destroyed child",
         [](Scene& s) {
             s.engine->world().destroy(*s.sibling);
             // The step carries the destruction through, so it belongs to the change being tested.
             // The stamp is looked for on the parent, which loses a child and is still alive to be
             // asked.
             s.engine->step(1.0f / 60.0f);
         },
         parent},
        {"an added component", [](Scene& s) { s.sibling->addComponent<BoxCollider>(); },
         [](Scene& s) -> const Object* {
             // The sibling starts with no added components, so this is its first.
             return s.sibling;
         }},
        {"a destroyed component",
         [](Scene& s) {
             s.engine->world().destroy(*s.child->getComponent<BoxCollider>());
             // As with a destroyed child, a frame is needed before the component is gone; its
             // scene object remains and carries the stamp.
             s.engine->step(1.0f / 60.0f);
         },
         child},
        {"a component disabled",
         [](Scene& s) { s.child->getComponent<MeshRenderer>()->setEnabled(false); }, child},
        {"an object deactivated", [](Scene& s) { s.child->setActive(false); }, child},
        {"a filter's mesh",
         [](Scene& s) { s.child->getComponent<MeshFilter>()->setSharedMesh(nullptr); }, child},
        {"a filter's own copy", [](Scene& s) { s.child->getComponent<MeshFilter>()->mesh(); },
         child},
        {"a renderer's material",
         [](Scene& s) { s.child->getComponent<MeshRenderer>()->setSharedMaterial(nullptr); },
         child},
        {"a renderer's materials",
         [](Scene& s) { s.child->getComponent<MeshRenderer>()->setSharedMaterials({}); }, child},
        {"a renderer's own material",
         [](Scene& s) { s.child->getComponent<MeshRenderer>()->material(); }, child},
        {"a box collider's centre",
         [](Scene& s) {
             s.child->getComponent<BoxCollider>()->setCenter({1, 0, 0});
         },
         child},
        {"a box collider's size",
         [](Scene& s) {
             s.child->getComponent<BoxCollider>()->setSize({2, 1, 1});
         },
         child},
        {"a mesh collider's mesh",
         [](Scene& s) { s.child->getComponent<MeshCollider>()->setSharedMesh(nullptr); }, child},
        {"a mesh's vertices",
         [](Scene& s) {
             // Still three vertices, so the triangle's indices stay valid while the positions
             // change.
             const std::vector<Vec3> vertices = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}};
             s.mesh->setVertices(vertices);
         },
         [](Scene& s) -> const Object* {
             return s.mesh;
         }},
        {"a mesh's bounds", [](Scene& s) { s.mesh->setBounds({}); },
         [](Scene& s) -> const Object* {
             return s.mesh;
         }},
        {"a mesh made unreadable", [](Scene& s) { s.mesh->upload(false); },
         [](Scene& s) -> const Object* {
             // Giving up the readable copy changes no vertex, yet it counts, because it changes
             // what a reader can get from the mesh.
             return s.mesh;
         }},
        {"a mesh's name", [](Scene& s) { s.mesh->setName("Renamed"); },
         [](Scene& s) -> const Object* {
             return s.mesh;
         }},
        {"a material's texture", [](Scene& s) { s.material->setMainTexture(nullptr); },
         [](Scene& s) -> const Object* {
             // Materials, meshes and textures sit on no scene object, so they carry their own
             // stamps.
             return s.material;
         }},
        {"a texture's wrap mode", [](Scene& s) { s.texture->setWrapMode(WrapMode::Clamp); },
         [](Scene& s) -> const Object* {
             return s.texture;
         }},
        {"a texture's horizontal wrap mode",
         [](Scene& s) { s.texture->setWrapModeU(WrapMode::Mirror); },
         [](Scene& s) -> const Object* {
             // Each axis has its own row, so a setter for one axis that skipped the stamp would be
             // caught even if setWrapMode takes one.
             return s.texture;
         }},
        {"a texture's vertical wrap mode",
         [](Scene& s) { s.texture->setWrapModeV(WrapMode::Mirror); },
         [](Scene& s) -> const Object* {
             return s.texture;
         }},
    };
    for (const Mutation& mutation : mutations) {
        SCOPED_TRACE(mutation.name);
        // A fresh set of objects for each row, because many mutations destroy or detach something
        // the next row needs. The engine is shared, and objects of earlier rows stay in its world.
        Scene s;
        s.engine = &engine();
        s.parent = engine().world().createObject("Parent");
        s.child = engine().world().createObject("Child", &s.parent->transform());
        s.sibling = engine().world().createObject("Sibling", &s.parent->transform());
        // adopt() hands the object over to the world and returns a plain pointer to it.
        s.mesh = engine().world().adopt(triangle());
        s.texture = engine().world().adopt(std::make_unique<Texture>(2, 2));
        s.material = engine().world().adopt(std::make_unique<Material>());
        // The links are made here so that the rows which later clear them with nullptr have
        // something to change.
        s.material->setMainTexture(s.texture);
        s.child->addComponent<MeshFilter>()->setSharedMesh(s.mesh);
        s.child->addComponent<MeshRenderer>()->setSharedMaterial(s.material);
        s.child->addComponent<BoxCollider>();
        s.child->addComponent<MeshCollider>()->setSharedMesh(s.mesh);

        // Read after all the setup, so that stamps given while building the scene cannot pass for
        // the mutation's own.
        const uint64_t before = Object::changeCount();
        // The holder is picked before the change, while the scene is still as built.
        const Object* holder = mutation.stamped(s);
        EXPECT_LE(holder->changeStamp(), before);
        mutation.make(s);
        // Strictly newer is what a cache needs: if the count was 100 when a result was stored, any
        // later change must show a stamp of at least 101.
        EXPECT_GT(holder->changeStamp(), before);
    }
}

TEST_F(ChangeStamps, ANewObjectTakesTheNextCountAndReadingChangesNothing) {
    GameObject* parent = engine().world().createObject("Parent");
    Transform& child = engine().world().createObject("Child", &parent->transform())->transform();
    // Moved with no read afterwards, so a world position worked out on demand would be worked out
    // by the reads below, and even that must not stamp.
    child.setLocalPosition({1, 2, 3});
    const uint64_t before = Object::changeCount();
    GameObject* later = engine().world().createObject("Later");
    EXPECT_GT(later->changeStamp(), before);
    // Creating an object stamps its transform as well, and the transform's stamp is the last one
    // given out.
    EXPECT_EQ(Object::changeCount(), later->transform().changeStamp());

    // Read again because creating the object above has raised the count.
    const uint64_t count = Object::changeCount();
    (void)child.position();
    (void)child.localToWorld();
    (void)parent->getComponent<Transform>();
    (void)child.children();
    // Equality of the global count covers all objects at once: had any of the four reads stamped
    // anything, it would have moved.
    EXPECT_EQ(Object::changeCount(), count);
}
