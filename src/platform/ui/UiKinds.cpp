/*
 * Adds the kind of each UI component to the given registry in one pass.
 */
#include "platform/ui/UiKinds.h"

#include "platform/core/ComponentKind.h"
#include "platform/core/KindRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

void registerUiKinds(KindRegistry& kinds) {
    // The list holds addresses because an initializer list cannot hold references; a new UI
    // component has to be added here to be registered.
    for (const ComponentKind* kind :
         {&RectTransform::staticKind(), &Canvas::staticKind(), &Image::staticKind(),
          &Text::staticKind(), &Slider::staticKind(), &Button::staticKind(),
          &Outline::staticKind()})
        kinds.add(*kind);
}

} // namespace platform
