#pragma once
// The keys of the persistent store that progression reads and writes. An upgrade keeps three
// more: its name (the level gameplay uses), its name + "PRICE" and its name + "LEVEL" (the
// level its button shows).

namespace game {

struct StoreKeys {
    static constexpr const char* start = "start";
    static constexpr const char* money = "MONEY";
    static constexpr const char* currentLevel = "CURRENTLEVEL";
    static constexpr const char* pictureIndex = "PICTUREX";
    static constexpr const char* pictureProgress = "PICTUREPROGRESS";
    static constexpr const char* sound = "SOUND";
    static constexpr const char* vibration = "VIBRATION";
    static constexpr const char* tutorial = "TUTORIAL";
    static constexpr const char* priceSuffix = "PRICE";
    static constexpr const char* levelSuffix = "LEVEL";
};

} // namespace game
