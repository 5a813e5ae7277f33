/*
 * Turns a type and a path into an asset and remembers it, so that later requests for the same pair
 * get the same object while it lives. load() looks in loaded_, resolves and checks the file, runs
 * the type's loader and hands the result to the ObjectTable. Loaders must be registered before the
 * first load of their type. Embeddings serve the assets that have no file to be loaded from again.
 */
#include "platform/scene/Assets.h"

#include "platform/core/ObjectTable.h"
#include "platform/core/SceneError.h"
#include "platform/scene/InputFile.h"
#include "platform/scene/JsonFile.h"

#include <fmt/format.h>

namespace platform {

Assets::~Assets() {
    for (auto& [key, entry] : loaded_) {
        if (Object* asset = entry.asset.get())
            ObjectTable::release(*asset);
    }
}

void Assets::addLoader(std::type_index type, Loader loader) {
    loaders_[type] = std::move(loader);
}

std::filesystem::path Assets::resolve(const std::string& path) const {
    std::filesystem::path relative(path);
    // An empty path would name the root folder itself. On Windows "C:a.png" is not absolute, yet
    // joining it would replace root_.
    if (path.empty() || relative.is_absolute() || relative.has_root_name())
        throw SceneError(
            fmt::format("asset path \"{}\": expected a path relative to the assets folder", path));
    // Whole parts are compared: "a..b/c.png" passes, "a/../b.png" is refused.
    for (const auto& part : relative) {
        if (part == "..")
            throw SceneError(
                fmt::format("asset path \"{}\": must not leave the assets folder", path));
    }
    return root_ / relative;
}

Object* Assets::load(std::type_index type, const std::string& path) {
    auto key = std::make_pair(type, path);
    // An entry whose asset has been destroyed gives null here and is loaded afresh, then
    // overwritten below.
    if (auto it = loaded_.find(key); it != loaded_.end()) {
        if (Object* asset = it->second.asset.get())
            return asset;
    }
    auto loader = loaders_.find(type);
    if (loader == loaders_.end())
        throw SceneError(fmt::format("asset \"{}\": no loader for this kind of asset", path));
    std::filesystem::path file;
    if (!path.starts_with("builtin:")) {
        // "models/car.obj#Wheel" is checked as models/car.obj, but the key keeps "#Wheel", so each
        // part is cached apart. Without a '#', find() gives npos and the whole path stays.
        file = resolve(path.substr(0, path.find('#')));
        if (std::string problem = InputFile::problem(file); !problem.empty())
            throw SceneError(fmt::format("asset \"{}\": {}: {}", path, file.string(), problem));
    }
    // A loader may call load() itself and so add to loaded_; this asset's entry is written only
    // afterwards.
    std::unique_ptr<Object> made = loader->second(path, file);
    if (!made)
        throw SceneError(fmt::format("asset \"{}\": no such asset", path));
    if (made->name().empty())
        made->setName(std::filesystem::path(path).stem().string());
    Object* asset = ObjectTable::adopt(std::move(made));
    loaded_[key] = {Ref<Object>(asset), path};
    return asset;
}

const std::string* Assets::pathOf(const Object& asset) const {
    for (const auto& [key, entry] : loaded_) {
        if (entry.asset.get() == &asset)
            return &entry.path;
    }
    return nullptr;
}

void Assets::addEmbedding(std::type_index type, Embedding embedding) {
    embeddings_[type] = std::move(embedding);
}

const Assets::Embedding* Assets::embeddingFor(const Object& asset) const {
    // typeid gives the dynamic type, so a subclass does not get the embedding of its base.
    auto found = embeddings_.find(typeid(asset));
    if (found == embeddings_.end() || !found->second.writable(asset))
        return nullptr;
    return &found->second;
}

const Assets::Embedding* Assets::embeddingNamed(std::string_view name) const {
    for (const auto& [type, embedding] : embeddings_) {
        if (embedding.name == name)
            return &embedding;
    }
    return nullptr;
}

std::optional<nlohmann::json> Assets::loadResource(const std::string& name) const {
    std::filesystem::path file = resolve("resources/" + name + ".json");
    // Only absence gives nullopt; a folder or an unreachable file goes on to JsonFile::read, which
    // throws.
    if (InputFile::missing(file))
        return std::nullopt;
    return JsonFile::read(file);
}

} // namespace platform
