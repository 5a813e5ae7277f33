#pragma once
// The saved fields of one kind of detail record, for the scene format. A record is written as an
// object of its fields inside its component's list, an empty entry as null; what a record does
// not save (its Remove mark, caches) starts at its default on load.
//
//   static const RecordFields<MeshDetails>& Fields() {
//       static const RecordFields<MeshDetails> fields = RecordFields<MeshDetails>("MeshDetails")
//           .field("Id", &Details::Id)
//           .field("SlicedMesh", &MeshDetails::SlicedMesh);
//       return fields;
//   }

#include "platform/core/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace slicer {

template <class R>
class RecordFields {
public:
    explicit RecordFields(std::string name) : name_(std::move(name)) {}

    /// A field stored in a member of the record or of one of its bases.
    template <class V, class C>
    requires std::is_base_of_v<C, R> RecordFields& field(std::string name, V C::*member) {
        fields_.push_back({std::move(name),
                           [member](R& record, const nlohmann::json& j, platform::FieldReader& r) {
                               platform::FieldCodec<V>::read(j, static_cast<C&>(record).*member, r);
                           },
                           [member](const R& record, platform::FieldWriter& w) {
                               return platform::FieldCodec<V>::write(
                                   static_cast<const C&>(record).*member, w);
                           }});
        return *this;
    }

    /// A field saved in another form than the record holds it.
    template <class V>
    RecordFields& property(std::string name, std::function<V(const R&)> get,
                           std::function<void(R&, V)> set) {
        fields_.push_back({std::move(name),
                           [set](R& record, const nlohmann::json& j, platform::FieldReader& r) {
                               V value{};
                               platform::FieldCodec<V>::read(j, value, r);
                               set(record, std::move(value));
                           },
                           [get](const R& record, platform::FieldWriter& w) {
                               return platform::FieldCodec<V>::write(get(record), w);
                           }});
        return *this;
    }

    nlohmann::json write(const R& record, platform::FieldWriter& w) const {
        nlohmann::json j = nlohmann::json::object();
        for (const Field& f : fields_)
            j[f.name] = f.write(record, w);
        return j;
    }

    /// Reads the fields present in `j`; refuses keys that are not fields of the record.
    void read(const nlohmann::json& j, R& record, platform::FieldReader& r) const {
        if (!j.is_object())
            r.fail(describe() + " or null");
        for (const auto& [key, value] : j.items()) {
            if (!find(key))
                r.fail(describe() + ", not the key \"" + key + "\"");
        }
        for (const Field& f : fields_) {
            if (auto value = j.find(f.name); value != j.end())
                f.read(record, *value, r);
        }
    }

private:
    struct Field {
        std::string name;
        std::function<void(R&, const nlohmann::json&, platform::FieldReader&)> read;
        std::function<nlohmann::json(const R&, platform::FieldWriter&)> write;
    };

    const Field* find(const std::string& name) const {
        for (const Field& f : fields_) {
            if (f.name == name)
                return &f;
        }
        return nullptr;
    }
    // "a MeshDetails record {Id, Host, ...}"
    std::string describe() const {
        std::string names;
        for (const Field& f : fields_)
            names += (names.empty() ? "" : ", ") + f.name;
        return "a " + name_ + " record {" + names + "}";
    }

    std::string name_;
    std::vector<Field> fields_;
};

} // namespace slicer

/// A list entry that holds a record of a kind with saved fields (`R::Fields()`).
template <class R>
requires std::is_same_v < decltype(R::Fields()), const slicer::RecordFields<R>
& > struct platform::FieldCodec<std::shared_ptr<R>> {
    static void read(const nlohmann::json& j, std::shared_ptr<R>& out, FieldReader& r) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        auto record = std::make_shared<R>();
        R::Fields().read(j, *record, r);
        out = std::move(record);
    }
    static nlohmann::json write(const std::shared_ptr<R>& record, FieldWriter& w) {
        return record ? R::Fields().write(*record, w) : nlohmann::json(nullptr);
    }
};
