#pragma once
// What every slicer controller of a running scene has sliced, as text: one line per controller
// with its Size, its complete bounds before slicing and the box of its sliced vertices after,
// both in the controller's space, and how many vertices of how many meshes it rewrote. A
// headless run of the demo prints it, so that a run without a window shows the slicer working.

#include "platform/core/World.h"

#include <string>

namespace slicer {

class SlicerController;

class SliceReport {
public:
    /// One line, ending in "\n", per controller of `world`'s objects, in hierarchy order.
    static std::string Describe(platform::World& world);
    /// The line of one controller.
    static std::string DescribeController(const SlicerController& controller);
};

} // namespace slicer
