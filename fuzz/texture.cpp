// Picture files: what decodes holds width x height RGBA8 pixels within the limits.

#include "FuzzText.h"
#include "support/TempDirectory.h"

#include "platform/render/Texture.h"

#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TempDirectory folder;
    std::unique_ptr<Texture> texture;
    try {
        texture = Texture::read(folder.write("picture.png", fuzzText(data, size)));
    } catch (const SceneError&) {
        return 0;
    }
    // The sides are widened to size_t before multiplying, so the product is not formed in int. A 2
    // x 3 picture must hold 2 × 3 × 4 = 24 bytes.
    if (texture->width() > Texture::maxSide || texture->height() > Texture::maxSide ||
        texture->pixels().size() != size_t(texture->width()) * size_t(texture->height()) * 4)
        std::abort();
    return 0;
}
