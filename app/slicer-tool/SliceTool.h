#pragma once
// The slicer tool's run: reads a model, builds it as objects under one root with a slicer
// controller and a mesh slicer on the root, runs one update, and writes the sliced model.
// Prints what it did; warns about what the output format drops.

#include "ToolOptions.h"

#include <cstdio>

class SliceTool {
public:
    /// 0 when the model was written; 2 for refused input (a file assimp cannot read or one
    /// that is not a regular file, an unknown output extension, an output folder that is
    /// missing or takes no new file, an output or a file beside it that is one of the input's
    /// files), with nothing written; 1 when writing failed, with nothing left behind.
    static int run(const ToolOptions& options, std::FILE* out, std::FILE* err);
};
