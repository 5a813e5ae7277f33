/*
 * Builds one engine over two temporary folders and lends it to fuzz targets through a shared
 * instance. The constructor fills the assets folder first, then creates the engine with that
 * folder in its options. A target replaces the scene file through openScene and advances time
 * through step; files written for one input stay for the next until overwritten.
 */
#include "FuzzEngine.h"

#include "demo/DemoKinds.h"
#include "platform/core/ObjectTable.h"
#include "slicer/SlicerKinds.h"

using namespace platform;

namespace {

// A 1 x 1 white PNG.
const uint8_t whitePixel[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0x0f, 0x04, 0x00, 0x09, 0xfb, 0x03, 0xfd, 0xfb, 0x5e, 0x6b, 0x2b,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A mono 8 kHz WAV of 16 silent 16-bit frames.
std::string silentWav() {
    // Copies the integer's bytes as they lie in memory, so the little-endian fields of a WAV rely
    // on a little-endian host.
    auto u32 = [](uint32_t v) {
        return std::string(reinterpret_cast<const char*>(&v), 4);
    };
    auto u16 = [](uint16_t v) {
        return std::string(reinterpret_cast<const char*>(&v), 2);
    };
    // The sizes must agree: 16 frames of 2 bytes give 32 data bytes, and 8000 frames a second give
    // 16000 bytes a second. The 36 counts "WAVE" (4), the fmt chunk (8 + 16) and the data chunk's
    // header (8).
    return "RIFF" + u32(36 + 32) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) +
           u32(16000) + u16(2) + u16(16) + "data" + u32(32) + std::string(32, '\0');
}

} // namespace

FuzzEngine& FuzzEngine::get() {
    static FuzzEngine instance;
    return instance;
}

FuzzEngine::FuzzEngine() {
    // The table of live objects is made first, so that at exit it goes after the engine, as it
    // does when an engine lives in main.
    ObjectTable::find(ObjectId{1, 0});
    // The order sets the build indices: openScene opens index 0, so fuzz.json must stay first.
    assets_.write("build.json", R"({"scenes": ["scenes/fuzz.json", "scenes/saved.json"]})");
    assets_.write("scenes/fuzz.json", R"({"objects": []})");
    assets_.write("pictures/white.png",
                  std::string(reinterpret_cast<const char*>(whitePixel), sizeof whitePixel));
    assets_.write("sounds/silence.wav", silentWav());
    assets_.write("materials/white.json",
                  R"({"color": [1, 1, 1, 1], "mainTexture": "pictures/white.png"})");
    EngineOptions options;
    options.assetsDir = assets_.path();
    options.dataDir = data_.path();
    options.echoLog = false;
    options.registrations = {slicer::registerSlicerKinds, slicer::registerSlicerDemoKinds};
    engine_ = std::make_unique<Engine>(options);
}

std::filesystem::path FuzzEngine::write(const std::string& relative, const uint8_t* data,
                                        size_t size) const {
    return assets_.write(relative, std::string(reinterpret_cast<const char*>(data), size));
}

void FuzzEngine::openScene(const std::string& text) {
    assets_.write("scenes/fuzz.json", text);
    engine_->scenes().open(0);
}

void FuzzEngine::step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->step(1.0f / 60.0f);
}
