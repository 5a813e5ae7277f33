#pragma once
// An upgrade's definition, an authored data asset: its store key and identity (nameOfUpgrade),
// its price at level 1 and price step, the level beyond which its consumer adds no effect, and
// whether its button shows the tutorial pointer (index 1). A JSON file under assets/, every
// key optional:
//   {"nameOfUpgrade": "BLADESIZE", "startingPrice": 10, "priceIncreaseFactor": 10,
//    "maxLimit": 100, "index": 1}

#include "platform/core/Object.h"

#include <filesystem>
#include <memory>
#include <string>

namespace game {

class UpgradeBase : public platform::Object {
public:
    /// Reads a definition file. Throws SceneError naming the file and the key when it is
    /// malformed: not an object, an unknown key, a value of the wrong type or out of range, or
    /// an empty name.
    static std::unique_ptr<UpgradeBase> read(const std::filesystem::path& file);

    /// A purchase at shown level L raises the price by priceIncreaseFactor × L.
    int priceIncreaseFactor = 10;
    int startingPrice = 10;
    /// Consumers use min(level, maxLimit); purchases go on beyond it.
    int maxLimit = 100;
    /// 1 marks the upgrade whose button shows the finger pointer on the first level.
    int index = 1;
    /// The store key of the level, stem of the "PRICE" and "LEVEL" keys.
    std::string nameOfUpgrade = "MARBLECOUNT";
};

} // namespace game
