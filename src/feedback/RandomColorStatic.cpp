/*
 * Draws a colour, a phase and a speed once on creation, then computes the current colour from
 * world time every frame and sets it on the material itself, without a property block.
 */
#include "feedback/RandomColorStatic.h"

#include "feedback/ColorSwing.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using namespace platform;

const ComponentKind& RandomColorStatic::staticKind() {
    static const ComponentKind kind = ComponentKind::define<RandomColorStatic>("RandomColorStatic")
                                          .field("baseColor", &RandomColorStatic::baseColor)
                                          .field("offset", &RandomColorStatic::offset)
                                          .field("frequency", &RandomColorStatic::frequency);
    return kind;
}

// Replaces the values of the three registered fields. The object must also carry a MeshRenderer.
void RandomColorStatic::awake() {
    r = getComponent<MeshRenderer>();
    Random& random = World::current().random();
    baseColor = ColorSwing::randomColor(random);
    offset = ColorSwing::randomOffset(random);
    frequency = ColorSwing::randomFrequency(random);
}

void RandomColorStatic::update() {
    double time = World::current().time().time();
    // A frame without a material is skipped. With 1.0 the factor runs from 0 to 2, so a red of 0.4
    // swings between 0 and 0.8.
    if (Material* own = r->material())
        own->setColor(ColorSwing::at(baseColor, offset, frequency, time, 1.0f));
}

} // namespace game
