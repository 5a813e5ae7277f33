// Gradients as an authored field: what reads evaluates anywhere, and writes and reads back the
// same.

#include "FuzzText.h"

#include "platform/render/Gradient.h"
#include "platform/scene/JsonFile.h"

#include <cstdlib>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFieldReader reader;
    FuzzFieldWriter writer;
    Gradient gradient;
    try {
        FieldCodec<Gradient>::read(JsonFile::parse(fuzzText(data, size), "gradient.json"), gradient,
                                   reader);
    } catch (const SceneError&) {
        return 0;
    }
    // Times before 0 and past 1 are included on purpose; the colours are dropped, since only
    // getting through the call matters here.
    for (float time : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
        gradient.evaluate(time);
    for (const GradientColorKey& key : gradient.colorKeys())
        gradient.evaluate(key.time);
    Gradient again;
    // Outside the try block: a SceneError here means the gradient's own output was refused, and it
    // escapes as a failure instead of passing for bad input.
    FieldCodec<Gradient>::read(FieldCodec<Gradient>::write(gradient, writer), again, reader);
    if (!(again == gradient))
        std::abort();
    return 0;
}
