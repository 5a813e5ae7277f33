/*
 * Draws a colour, a phase and a speed once on creation, then computes the current colour from
 * world time every frame and writes it as a property override.
 */
#include "feedback/RandomColor.h"

#include "feedback/ColorSwing.h"
#include "platform/core/ComponentKind.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

using namespace platform;

const ComponentKind& RandomColor::staticKind() {
    static const ComponentKind kind = ComponentKind::define<RandomColor>("RandomColor")
                                          .field("baseColor", &RandomColor::baseColor)
                                          .field("offset", &RandomColor::offset)
                                          .field("frequency", &RandomColor::frequency);
    return kind;
}

// Overwrites whatever the three registered fields held before. The object must also carry a
// MaterialPropertyBlockSetting, which update uses.
void RandomColor::awake() {
    propertyBlock = getComponent<MaterialPropertyBlockSetting>();
    Random& random = World::current().random();
    baseColor = ColorSwing::randomColor(random);
    offset = ColorSwing::randomOffset(random);
    frequency = ColorSwing::randomFrequency(random);
}

void RandomColor::update() {
    double time = World::current().time().time();
    // The 1.5 keeps the factor between 0.5 and 2.5: a red of 0.4 swings from 0.2 to 1.0 and does
    // not reach zero.
    propertyBlock->SetProperty(ColorSwing::at(baseColor, offset, frequency, time, 1.5f), 0);
}

} // namespace game
