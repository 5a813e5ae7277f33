// The slicer demo: sample scenes that show what the mesh slicer does, in a window or headless
// with --headless (which prints what every slicer controller sliced).

#include "AppRunner.h"
#include "demo/DemoKinds.h"
#include "demo/SliceReport.h"
#include "slicer/SlicerKinds.h"

int main(int argc, char** argv) {
    AppSetup setup;
    setup.description = "The mesh slicer's demo scenes";
    setup.windowTitle = "Mesh slicer demo";
    setup.defaultAssets = SLICER_DEMO_DEFAULT_ASSETS;
    setup.localAssets = "assets/demo";
    setup.defaultFont = SLICER_DEMO_DEFAULT_FONT;
    setup.registrations = {slicer::registerSlicerKinds, slicer::registerSlicerDemoKinds};
    setup.headlessReport = slicer::SliceReport::Describe;
    return runApp(argc, argv, setup);
}
