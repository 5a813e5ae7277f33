// The slicer tool: stretches a model file between slice planes and writes the result.
//   slicer-tool INPUT OUTPUT --size X,Y,Z [--slices X,Y,Z] [--offset X,Y,Z] [--slice-uvs]
//               [--recalc-normals]

#include "SliceTool.h"
#include "ToolOptions.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<ToolOptions> options = ToolOptions::parse(argc, argv, exitCode);
    if (!options)
        return exitCode;
    try {
        return SliceTool::run(*options, stdout, stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "error: %s\n", error.what());
        return 1;
    }
}
