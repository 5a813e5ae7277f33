/*
 * Turns a parsed JSON scene into objects of a World in two passes. makeAssets() and makeObject()
 * first create assets, objects and components and record their ids; readFields() then fills in the
 * fields, so a reference may name an object that comes later in the input. A Context per field or
 * asset resolves references and knows the place to report. Faults end in SceneReader::fail(),
 * which throws, and build() catches that to undo its work. The world stays in its loading state
 * from build() until finish() or the destructor ends it.
 */
#include "platform/scene/SceneReader.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "platform/core/SceneError.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"

#include <fmt/format.h>

#include <set>

namespace platform {

using nlohmann::json;

namespace {

// An object with a key outside this set is rejected, so a misspelt key is reported instead of
// being ignored.
const std::set<std::string, std::less<>> objectKeys = {"id",        "name",       "active",
                                                       "transform", "components", "children"};

// Gives an empty string when there is no object to name yet, so the message just leaves that part
// out.
std::string describe(const GameObject* object) {
    return object ? fmt::format("object \"{}\": ", object->name()) : std::string();
}

} // namespace

// Resolves one field's references and reports its faults with the field's place.
class SceneReader::Context : public FieldReader {
public:
    Context(const SceneReader& reader, std::string pointer, const GameObject* object,
            std::string field)
        : reader_(reader), pointer_(std::move(pointer)), object_(object), field_(std::move(field)) {
    }

    // With a null `kind` the field refers to a GameObject, and "component" and "index" are not
    // looked at. Otherwise the result is a component of the object that "ref" names.
    Object* object(const json& value, const ComponentKind* kind) override {
        if (value.is_null())
            return nullptr;
        // The order of these tests matters: operator[] on a const json requires that the key is
        // present.
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
            fail(R"(a reference {"ref": "objectId"} or null)");
        std::string id = value["ref"].get<std::string>();
        auto found = reader_.ids_.find(id);
        if (found == reader_.ids_.end())
            failWith(fmt::format("reference to a missing object: no object has id \"{}\"", id));
        GameObject* target = found->second;
        if (!kind)
            return target;
        const ComponentKind* wanted = kind;
        // "component" may narrow the field's own kind but not leave it: the named kind has to be
        // `kind` or derived from it, so whatever is found below fits the field.
        if (value.contains("component")) {
            const json& name = value["component"];
            wanted = name.is_string() ? reader_.kinds_.find(name.get<std::string>()) : nullptr;
            if (!wanted || !wanted->isA(*kind))
                fail(fmt::format("\"component\" naming a kind of {}", kind->name()));
        }
        // The index counts only components that match `wanted`, because && skips the decrement for
        // the others. With components A, B, A and index 1 for kind A, the first A lowers it to 0,
        // B leaves it alone and the second A is returned. An index that is negative or too large
        // matches nothing and ends in the failure below.
        int index = 0;
        if (value.contains("index")) {
            if (!value["index"].is_number_integer())
                fail("\"index\" as an integer");
            index = value["index"].get<int>();
        }
        for (const auto& component : target->components()) {
            if (component->kind().isA(*wanted) && index-- == 0)
                return component.get();
        }
        failWith(fmt::format("reference to a missing component: object \"{}\" has no {}", id,
                             wanted->name()));
    }

    Object* asset(const json& value, std::type_index type) override {
        if (value.is_null())
            return nullptr;
        if (value.is_object() && value.contains("asset"))
            return embedded(value["asset"], type);
        if (!value.is_string())
            fail(R"(an asset path (a string), a scene asset {"asset": "id"} or null)");
        // The loader's error does not know the scene, so it is thrown again with the place of this
        // field added.
        try {
            return reader_.assets_.load(type, value.get<std::string>());
        } catch (const SceneError& e) {
            failWith(e.what());
        }
    }

    // Takes only a description of the wanted form; failWith() is for messages worded in another
    // way.
    [[noreturn]] void fail(const std::string& expected) override {
        failWith("expected " + expected);
    }

    [[noreturn]] void failWith(const std::string& what) const {
        reader_.fail(pointer_, object_, field_ + what);
    }

private:
    Object* embedded(const json& id, std::type_index type) const {
        if (!id.is_string())
            failWith(R"(expected a scene asset {"asset": "id"})");
        auto found = reader_.assetIds_.find(id.get<std::string>());
        if (found == reader_.assetIds_.end())
            failWith(fmt::format("reference to a missing asset: no asset has id \"{}\"",
                                 id.get<std::string>()));
        const Object& asset = *found->second;
        // typeid on a reference to a polymorphic object gives its actual type. The match is exact,
        // so an asset of a type derived from the field's type is refused too.
        if (std::type_index(typeid(asset)) != type)
            failWith(fmt::format("asset \"{}\" is not of the field's type", id.get<std::string>()));
        return found->second;
    }

    const SceneReader& reader_;
    std::string pointer_;
    // Null while the data of a scene asset is read, as no object is involved then.
    const GameObject* object_;
    // Put before each message and therefore ends in ": ", as in: field "mass" of Body:
    std::string field_;
};

SceneReader::SceneReader(World& world, const KindRegistry& kinds, Assets& assets,
                         std::string source)
    : world_(world), kinds_(kinds), assets_(assets), source_(std::move(source)) {}

// Ends the loading state if build() succeeded but finish() was not called. A failed build() has
// already ended it and cleared loading_, so it is not ended twice. The world must outlive the
// reader.
SceneReader::~SceneReader() {
    if (loading_)
        world_.endLoading();
}

// The JSON pointer to the whole document is the empty string, which is shown as "/". With the
// source "level.json" and no object, a message reads: level.json: /objects/0/name: expected a
// string
void SceneReader::fail(const std::string& pointer, const GameObject* object,
                       const std::string& what) const {
    throw SceneError(fmt::format("{}: {}: {}{}", source_, pointer.empty() ? "/" : pointer,
                                 describe(object), what));
}

std::vector<GameObject*> SceneReader::build(const json& scene, Transform* parent) {
    world_.beginLoading();
    loading_ = true;
    // makeObject() compares its parent with this one to recognise the root objects.
    buildParent_ = parent;
    std::vector<GameObject*> roots;
    try {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            fail("", nullptr, R"(expected a scene: {"objects": [...]})");
        // Checked before anything is made, so an unknown top-level key costs no rollback of
        // objects.
        for (const auto& [key, value] : scene.items()) {
            if (key != "objects" && key != "assets")
                fail("/" + key, nullptr, fmt::format("unknown key \"{}\"", key));
        }
        if (scene.contains("assets"))
            makeAssets(scene["assets"]);
        const json& objects = scene["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            roots.push_back(makeObject(objects[i], fmt::format("/objects/{}", i), parent));
        // Runs after the whole tree exists, since any field may refer to any object or component
        // in it.
        for (const Pending& pending : pending_)
            readFields(pending);
    } catch (const SceneError&) {
        // Only roots are in created_; the objects below them go with them. They are destroyed
        // newest first, and before the assets their fields may point to. All of this precedes
        // endLoading(), so that no creation hooks run for objects that are being thrown away.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it)
            world_.destroyImmediate(**it);
        created_.clear();
        for (Object* asset : createdAssets_)
            world_.destroyImmediate(*asset);
        createdAssets_.clear();
        loading_ = false;
        world_.endLoading();
        throw;
    }
    return roots;
}

// Does nothing without a successful build() before it, or when called again. The flag is cleared
// before endLoading(), so the destructor does not end the loading a second time if that call
// throws.
void SceneReader::finish() {
    if (!loading_)
        return;
    loading_ = false;
    world_.endLoading();
}

// Assets are read in listed order, before the objects of the scene are made. A reference inside an
// asset's data can therefore reach the scene assets listed before it, but not later ones and not
// the scene's objects.
void SceneReader::makeAssets(const json& assets) {
    if (!assets.is_array())
        fail("/assets", nullptr,
             R"(expected an array of assets {"id": ..., "type": ..., "data": ...})");
    for (size_t i = 0; i < assets.size(); ++i) {
        std::string pointer = fmt::format("/assets/{}", i);
        const json& entry = assets[i];
        // A size of three together with the three keys being present means that there are no other
        // keys.
        if (!entry.is_object() || entry.size() != 3 || !entry.contains("id") ||
            !entry["id"].is_string() || !entry.contains("type") || !entry["type"].is_string() ||
            !entry.contains("data"))
            fail(pointer, nullptr, R"(expected an asset {"id": "1", "type": "Mesh", "data": ...})");
        std::string id = entry["id"].get<std::string>();
        std::string type = entry["type"].get<std::string>();
        const Assets::Embedding* embedding = assets_.embeddingNamed(type);
        if (!embedding)
            fail(pointer + "/type", nullptr, fmt::format("unknown asset type \"{}\"", type));
        Context context(*this, pointer + "/data", nullptr,
                        fmt::format("asset \"{}\" ({}): ", id, type));
        Object* asset = world_.adopt(embedding->read(entry["data"], context));
        // Recorded before the id is checked, so that the rollback in build() also destroys an
        // asset whose id turns out to be a duplicate.
        createdAssets_.push_back(asset);
        if (!assetIds_.emplace(id, asset).second)
            fail(pointer + "/id", nullptr, fmt::format("duplicate asset id \"{}\"", id));
    }
}

// Makes one object with its components and then, recursively, its children. Field values are not
// read here but queued in pending_, apart from what is needed to create things: the transform's
// kind, the name, the id and the active flag.
GameObject* SceneReader::makeObject(const json& j, const std::string& pointer, Transform* parent) {
    if (!j.is_object())
        fail(pointer, nullptr, "expected an object description {\"name\": ...}");
    for (const auto& [key, value] : j.items()) {
        if (!objectKeys.contains(key))
            fail(pointer + "/" + key, nullptr, fmt::format("unknown key \"{}\"", key));
    }
    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string())
            fail(pointer + "/name", nullptr, "expected a string");
        name = j["name"].get<std::string>();
    }
    // The kind of the transform must be known before the object is created, because createObject()
    // takes it. The other transform keys wait for readFields().
    const ComponentKind* transformKind = &Transform::staticKind();
    if (j.contains("transform")) {
        const json& t = j["transform"];
        if (!t.is_object())
            fail(pointer + "/transform", nullptr, "expected an object of transform fields");
        if (t.contains("type")) {
            const json& type = t["type"];
            transformKind = type.is_string() ? kinds_.find(type.get<std::string>()) : nullptr;
            if (!transformKind || transformKind->isAbstract() ||
                !transformKind->isA(Transform::staticKind()))
                fail(pointer + "/transform/type", nullptr, "expected the name of a transform kind");
        }
    }
    GameObject* object = world_.createObject(name, *transformKind, parent);
    // Children are given their own parent's transform, so only roots match here, also when build()
    // was given a null parent. The root is recorded at once, because each check below may throw
    // and the rollback has to find it.
    if (parent == buildParent_)
        created_.push_back(object);
    if (j.contains("id")) {
        if (!j["id"].is_string())
            fail(pointer + "/id", object, "expected a string");
        std::string id = j["id"].get<std::string>();
        // emplace() keeps the first entry when the id is taken. An object without an id is
        // allowed, but nothing in the scene can refer to it.
        if (!ids_.emplace(id, object).second)
            fail(pointer + "/id", object, fmt::format("duplicate object id \"{}\"", id));
    }
    if (j.contains("active")) {
        if (!j["active"].is_boolean())
            fail(pointer + "/active", object, "expected true or false");
        object->setActive(j["active"].get<bool>());
    }
    std::vector<Component*> listed;
    if (j.contains("components"))
        makeComponents(*object, j["components"], pointer + "/components", listed);
    // Keeps a pointer into the caller's JSON, not a copy, so the scene must stay in place and
    // unchanged until build() has read the fields. Queued before the children, so a parent's
    // fields are read before theirs.
    pending_.push_back({object, &j, pointer, std::move(listed)});
    if (j.contains("children")) {
        const json& children = j["children"];
        if (!children.is_array())
            fail(pointer + "/children", object, "expected an array of objects");
        for (size_t i = 0; i < children.size(); ++i)
            makeObject(children[i], fmt::format("{}/children/{}", pointer, i),
                       &object->transform());
    }
    return object;
}

// Adds exactly one component to `listed` for each entry or throws. readFields() relies on this
// when it pairs the entries with the components by index.
void SceneReader::makeComponents(GameObject& object, const json& j, const std::string& pointer,
                                 std::vector<Component*>& listed) {
    if (!j.is_array())
        fail(pointer, &object, "expected an array of components");
    for (size_t i = 0; i < j.size(); ++i) {
        std::string at = fmt::format("{}/{}", pointer, i);
        const json& c = j[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(at, &object, R"(expected a component {"type": "KindName", ...})");
        std::string type = c["type"].get<std::string>();
        const ComponentKind* kind = kinds_.find(type);
        if (!kind)
            fail(at + "/type", &object, fmt::format("unknown component kind \"{}\"", type));
        // createObject() has already made the transform, which is described under its own key.
        if (kind->isA(Transform::staticKind()))
            fail(at + "/type", &object, "a transform goes in \"transform\", not in \"components\"");
        if (kind->isAbstract())
            fail(at + "/type", &object, fmt::format("{} is an abstract kind", type));
        // A kind required by an earlier component may already be here; the listing then
        // describes that one.
        Component* existing = kind->isOnePerObject() ? object.getComponent(*kind) : nullptr;
        if (existing && std::find(listed.begin(), listed.end(), existing) == listed.end()) {
            listed.push_back(existing);
            continue;
        }
        // This component was claimed by an earlier entry, as happens at the second of two entries
        // naming the same one-per-object kind.
        if (existing)
            fail(at + "/type", &object, fmt::format("a second {}: it allows one per object", type));
        Component* added = object.addComponent(*kind);
        if (!added)
            fail(at + "/type", &object, fmt::format("cannot add {}", type));
        listed.push_back(added);
    }
}

void SceneReader::readFields(const Pending& pending) {
    GameObject& object = *pending.object;
    const json& j = *pending.json;
    if (j.contains("transform"))
        readTransformFields(object, j["transform"], pending.pointer + "/transform");
    if (!j.contains("components"))
        return;
    const json& components = j["components"];
    // `listed` is used here and not the object's own component list, which may also hold the
    // transform and components added because another kind required them, and so need not line up
    // with the input.
    for (size_t i = 0; i < components.size(); ++i)
        readComponentFields(*pending.listed[i], components[i],
                            fmt::format("{}/components/{}", pending.pointer, i), object);
}

// "euler" is another way to write the rotation, so it is not a field of its own.
void SceneReader::readTransformFields(GameObject& object, const json& j,
                                      const std::string& pointer) {
    if (!j.contains("euler")) {
        readComponentFields(object.transform(), j, pointer, object);
        return;
    }
    // Accepting both would make the result depend on which of them is applied last.
    if (j.contains("rotation"))
        fail(pointer + "/euler", &object, "\"euler\" and \"rotation\" both set the rotation");
    Context context(*this, pointer + "/euler", &object, "field \"euler\" of Transform: ");
    Vec3 degrees;
    FieldCodec<Vec3>::read(j["euler"], degrees, context);
    object.transform().setLocalEulerAngles(degrees);
    // The rest is read from a copy without "euler", because readComponentFields() would reject it
    // as an unknown field and the input itself is const.
    json fields = j;
    fields.erase("euler");
    readComponentFields(object.transform(), fields, pointer, object);
}

// Every key is checked before any field is set; then the fields are set in the order the kind
// declares them (a base kind's first), so that a setter may rely on the fields before it.
void SceneReader::readComponentFields(Component& component, const json& j,
                                      const std::string& pointer, GameObject& object) {
    const ComponentKind& kind = component.kind();
    for (const auto& [key, value] : j.items()) {
        // "type" was used when the component was made and "enabled" is handled below, so neither
        // has to be a field of the kind.
        if (key != "type" && key != "enabled" && !kind.findField(key))
            fail(pointer + "/" + key, &object,
                 fmt::format("unknown field \"{}\" of {}", key, kind.name()));
    }
    if (auto enabled = j.find("enabled"); enabled != j.end()) {
        if (!enabled->is_boolean())
            fail(pointer + "/enabled", &object,
                 fmt::format("field \"enabled\" of {}: expected true or false", kind.name()));
        component.setEnabled(enabled->get<bool>());
    }
    // Goes through the declared fields and not the JSON keys, since nlohmann::json does not keep
    // the order in which keys were written.
    for (const ComponentKind::Field& field : kind.fields()) {
        auto value = j.find(field.name);
        // A field missing from the input keeps the value the component already has.
        if (value == j.end())
            continue;
        Context context(*this, pointer + "/" + field.name, &object,
                        fmt::format("field \"{}\" of {}: ", field.name, kind.name()));
        field.read(component, *value, context);
    }
}

} // namespace platform
