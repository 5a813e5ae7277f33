/*
 * Turns a JSON definition file into an UpgradeBase. read matches each key to a member and hands
 * the value to readKey, which lets the platform's codec for that member's type convert it. The
 * codec reports a bad value through KeyReader, which throws with the file and key, so a caller
 * gets either a complete definition or an exception.
 */
#include "progression/UpgradeBase.h"

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneError.h"
#include "platform/scene/JsonFile.h"

#include <fmt/format.h>

namespace game {

using namespace platform;

namespace {

// Reads one key of a definition file with the field codecs; a bad value names file and key.
class KeyReader final : public FieldReader {
public:
    KeyReader(const std::filesystem::path& file, std::string key)
        : file_(file), key_(std::move(key)) {}

    // Definitions hold only numbers and strings, so a codec that asks for an object or asset is
    // refused; refuse never returns, hence no return value.
    Object* object(const nlohmann::json&, const ComponentKind*) override {
        refuse("a plain value, not a reference");
    }
    Object* asset(const nlohmann::json&, std::type_index) override {
        refuse("a plain value, not an asset");
    }
    [[noreturn]] void fail(const std::string& expected) override { refuse(expected); }

private:
    [[noreturn]] void refuse(const std::string& expected) const {
        throw SceneError(fmt::format("{}: /{}: expected {}", file_.string(), key_, expected));
    }

    // Held by reference, so the path must outlive the reader; readers here last for one value.
    const std::filesystem::path& file_;
    std::string key_;
};

template <class T>
void readKey(const std::filesystem::path& file, const std::string& key, const nlohmann::json& value,
             T& out) {
    KeyReader reader(file, key);
    FieldCodec<T>::read(value, out, reader);
}

} // namespace

std::unique_ptr<UpgradeBase> UpgradeBase::read(const std::filesystem::path& file) {
    nlohmann::json json = JsonFile::read(file);
    if (!json.is_object())
        throw SceneError(fmt::format("{}: expected an object of upgrade fields", file.string()));
    // Starts from the member defaults, which absent keys keep: a file with only a name gets
    // starting price 10 and maxLimit 100.
    auto upgrade = std::make_unique<UpgradeBase>();
    for (const auto& [key, value] : json.items()) {
        if (key == "priceIncreaseFactor")
            readKey(file, key, value, upgrade->priceIncreaseFactor);
        else if (key == "startingPrice")
            readKey(file, key, value, upgrade->startingPrice);
        else if (key == "maxLimit")
            readKey(file, key, value, upgrade->maxLimit);
        else if (key == "index")
            readKey(file, key, value, upgrade->index);
        else if (key == "nameOfUpgrade")
            readKey(file, key, value, upgrade->nameOfUpgrade);
        else
            throw SceneError(fmt::format("{}: /{}: unknown key; expected one of "
                                         "priceIncreaseFactor, startingPrice, maxLimit, index, "
                                         "nameOfUpgrade",
                                         file.string(), key));
    }
    // Checked after the loop, so an absent name passes with its default and only an explicitly
    // empty one fails. With an empty name the price and level keys would be the bare suffixes,
    // shared between upgrades.
    if (upgrade->nameOfUpgrade.empty())
        KeyReader(file, "nameOfUpgrade").fail("a non-empty name (it is a store key)");
    return upgrade;
}

} // namespace game
