#pragma once
// Helpers shared by the fuzz targets: the input as text, and field readers and writers that
// stand in for a scene's (no references to resolve; a refused value throws SceneError).

#include "platform/core/FieldCodec.h"
#include "platform/core/SceneError.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string fuzzText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

class FuzzFieldReader : public platform::FieldReader {
public:
    platform::Object* object(const nlohmann::json&, const platform::ComponentKind*) override {
        return nullptr;
    }
    platform::Object* asset(const nlohmann::json&, std::type_index) override { return nullptr; }
    [[noreturn]] void fail(const std::string& expected) override {
        throw platform::SceneError("expected " + expected);
    }
};

class FuzzFieldWriter : public platform::FieldWriter {
public:
    nlohmann::json object(const platform::Object*) override { return nullptr; }
    nlohmann::json asset(const platform::Object*) override { return nullptr; }
};
