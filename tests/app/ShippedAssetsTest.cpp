// The generated pictures and sounds under assets/ (scripts/make-assets) load through the engine
// and have the shape the levels rely on.
#include "platform/audio/AudioClip.h"
#include "platform/core/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/render/Gradient.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL_audio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

using namespace platform;

namespace {

// The folder comes from the GAME_TEST_ASSETS macro, which has to be defined when this file is
// compiled.
const std::filesystem::path assetsDir = GAME_TEST_ASSETS;

EngineOptions shippedAssets() {
    EngineOptions o;
    o.echoLog = false;
    o.assetsDir = assetsDir;
    return o;
}

// Reads plain values only: the picture table holds no references.
class ValueReader final : public FieldReader {
public:
    // Both lookups answer null, so a reference in the table would not resolve to anything here. A
    // value of the wrong form ends in fail instead.
    Object* object(const nlohmann::json&, const ComponentKind*) override { return nullptr; }
    Object* asset(const nlohmann::json&, std::type_index) override { return nullptr; }
    // Must not return, as the attribute promises. The exception leaves the test body and gtest
    // reports it as a failure of that test.
    [[noreturn]] void fail(const std::string& expected) override {
        throw std::runtime_error("expected " + expected);
    }
};

// Pixels lie row by row, four bytes each with alpha last: at width 256, (255, 1) reads byte (256 +
// 255) * 4 + 3 = 2047. There is no bounds check, so x and y must lie inside the picture.
int alphaAt(const Texture& texture, int x, int y) {
    return texture.pixels()[(static_cast<size_t>(y) * texture.width() + x) * 4 + 3];
}

// Share of the picture's pixels that are fully opaque.
double opaqueShare(const Texture& texture) {
    const auto& pixels = texture.pixels();
    size_t opaque = 0;
    // Starts on the first alpha byte and moves one pixel at a time. Half-transparent edge pixels
    // do not count.
    for (size_t i = 3; i < pixels.size(); i += 4)
        opaque += pixels[i] == 255;
    return static_cast<double>(opaque) / (pixels.size() / 4);
}

int peakOf(const AudioClip& clip) {
    const auto& bytes = clip.samples();
    int peak = 0;
    // Stops before a lone last byte, and leaves the peak at 0 for an empty clip.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        int16_t sample = 0;
        // Copying avoids an unaligned read from the byte buffer. The bytes are taken in the
        // machine's own order, which matches AUDIO_S16LSB on a little-endian one.
        std::memcpy(&sample, &bytes[i], sizeof sample);
        // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(int{sample}));
    }
    return peak;
}

} // namespace

TEST(ShippedAssets, PicturesAreSquareShapesOnATransparentGround) {
    Engine engine(shippedAssets());
    for (const char* name :
         {"picture1", "picture2", "picture3", "compare1", "compare2", "compare3"}) {
        SCOPED_TRACE(name);
        auto* texture = engine.assets().load<Texture>(std::string("pictures/") + name + ".png");
        // The size is asserted, not just expected, because the corner reads below index up to 255.
        ASSERT_EQ(texture->width(), 256);
        ASSERT_EQ(texture->height(), 256);
        for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}})
            EXPECT_EQ(alphaAt(*texture, x, y), 0);
        double share = opaqueShare(*texture);
        // Of 65536 pixels, between 13108 and 52428 must be opaque, which rules out both a nearly
        // empty picture and a filled square.
        EXPECT_GT(share, 0.2);
        EXPECT_LT(share, 0.8);
    }
}

TEST(ShippedAssets, PictureTableNamesEachPaintingPictureWithItsColours) {
    std::ifstream file(assetsDir / "pictures/pictures.json");
    auto table = nlohmann::json::parse(file);
    ASSERT_EQ(table["pictures"].size(), 3u);
    Engine engine(shippedAssets());
    ValueReader reader;
    for (const auto& entry : table["pictures"]) {
        SCOPED_TRACE(entry.dump());
        EXPECT_NE(engine.assets().load<Texture>(entry["picture"].get<std::string>()), nullptr);
        Gradient gradient;
        FieldCodec<Gradient>::read(entry["gradient"], gradient, reader);
        // Two points that differ show that the gradient is not one flat colour.
        EXPECT_NE(gradient.evaluate(0.0f), gradient.evaluate(0.75f));
        Rgba ground, pipe;
        FieldCodec<Rgba>::read(entry["levelColor"], ground, reader);
        FieldCodec<Rgba>::read(entry["pipeColor"], pipe, reader);
        EXPECT_NE(ground, pipe);
    }
}

TEST(ShippedAssets, SoundsAreShortMonoClipsThatDoNotClip) {
    Engine engine(shippedAssets());
    const struct {
        const char* name;
        float longest;
    } sounds[] = {{"cut", 1}, {"land", 1},  {"pop", 1},  {"win", 2},
                  {"tap", 1}, {"click", 1}, {"coin", 1}, {"drop", 1}};
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.name);
        auto* clip = engine.assets().load<AudioClip>(std::string("sounds/") + sound.name + ".wav");
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->format(), AUDIO_S16LSB);
        EXPECT_GT(clip->length(), 0.04f);
        EXPECT_LE(clip->length(), sound.longest);
        int peak = peakOf(*clip);
        // Full scale is 32767, so the loudest sample must reach about half of it and still keep
        // some headroom. The reading relies on the 16-bit format expected above.
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32000);
    }
}
