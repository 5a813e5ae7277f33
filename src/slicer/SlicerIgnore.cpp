/*
 * Defines a marker kind without fields of its own and leaves its removal to the destruction path
 * shared with the controller.
 */
#include "slicer/SlicerIgnore.h"

#include "platform/core/ComponentKind.h"
#include "slicer/SlicerController.h"

namespace slicer {

const platform::ComponentKind& SlicerIgnore::staticKind() {
    static const platform::ComponentKind kind =
        platform::ComponentKind::define<SlicerIgnore>("SlicerIgnore");
    return kind;
}

void SlicerIgnore::FinalizeSlicing() {
    SlicerController::SafeDestroy(*this);
}

} // namespace slicer
