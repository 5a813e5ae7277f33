#pragma once
// Cuts its object and everything below it out of the reach of the slicer controller above;
// modifiers on its own object still follow that controller.

#include "platform/core/Component.h"

namespace slicer {

class SlicerIgnore : public platform::Component {
public:
    DECLARE_COMPONENT()

    /// Removes this marker (at the end of the frame).
    void FinalizeSlicing();
};

} // namespace slicer
