#pragma once
// Assets loaded by path and kept for the engine's lifetime: "builtin:NAME" for procedural
// assets, or a path relative to the assets folder, which may end in "#NAME" naming a part of
// the file for the loader (a mesh in a model file). Each asset type has a loader; loaded
// assets are owned by the ObjectTable, so Refs to them work like any other.
// Also loads named resources: JSON files under resources/, and knows how assets made at run time
// are written into the scene format (an embedding per asset type), so that they go with it.

#include "platform/core/Current.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform {

class Assets : public Current<Assets> {
public:
    static constexpr const char* serviceName = "Assets";

    /// Makes an asset from its path; `file` is the resolved file, without any "#NAME" (empty
    /// for builtins). Throws SceneError when the asset cannot be made.
    using Loader = std::function<std::unique_ptr<Object>(const std::string& path,
                                                         const std::filesystem::path& file)>;

    /// How assets of one type made at run time are written into a scene and read back.
    struct Embedding {
        /// The type's name in scene files ("Mesh").
        std::string name;
        /// Whether this asset can be written (a mesh whose data was dropped cannot).
        std::function<bool(const Object& asset)> writable;
        std::function<nlohmann::json(const Object& asset)> write;
        /// Makes the asset from what `write` wrote; refuses bad input through `reader`.
        std::function<std::unique_ptr<Object>(const nlohmann::json& json, FieldReader& reader)>
            read;
    };

    explicit Assets(std::filesystem::path root) : root_(std::move(root)) {}
    ~Assets();

    const std::filesystem::path& root() const { return root_; }
    void addLoader(std::type_index type, Loader loader);

    /// The asset of `type` at `path`, loaded on first use. Throws SceneError for a path that
    /// leaves the assets folder, a file that is missing or no regular file, or a type without a
    /// loader; the loader's SceneError passes through.
    Object* load(std::type_index type, const std::string& path);
    template <class T>
    T* load(const std::string& path) {
        return static_cast<T*>(load(typeid(T), path));
    }
    /// The path an asset was loaded from; nullptr for assets made at run time.
    const std::string* pathOf(const Object& asset) const;
    void addEmbedding(std::type_index type, Embedding embedding);
    /// The embedding of `asset`'s type when it has one and can write `asset`, else nullptr.
    const Embedding* embeddingFor(const Object& asset) const;
    /// The embedding named `name` in scene files, or nullptr.
    const Embedding* embeddingNamed(std::string_view name) const;

    /// The file for `path` under the assets folder. Throws SceneError when `path` is absolute or
    /// climbs out of the folder.
    std::filesystem::path resolve(const std::string& path) const;

    /// The resource `name` (resources/NAME.json): nullopt when there is none; throws SceneError
    /// naming the file, line and column when it is malformed, and the file when it cannot be
    /// read.
    std::optional<nlohmann::json> loadResource(const std::string& name) const;

private:
    struct Entry {
        Ref<Object> asset;
        std::string path;
    };

    std::filesystem::path root_;
    std::map<std::type_index, Loader> loaders_;
    std::map<std::type_index, Embedding> embeddings_;
    std::map<std::pair<std::type_index, std::string>, Entry> loaded_;
};

} // namespace platform
