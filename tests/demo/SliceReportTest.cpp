// The lines a headless run of the demo prints: per slicer controller of each sample scene its
// Size, its bounds before slicing, the box of its sliced vertices after, and the vertices it
// rewrote.

#include "demo/SliceReport.h"
#include "demo/DemoFixture.h"
#include "slicer/SlicerController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReportCase {
    const char* scene;
    const char* lines;
};

class SliceReportTest : public DemoFixture, public ::testing::WithParamInterface<ReportCase> {};

} // namespace

TEST_P(SliceReportTest, SaysWhatEveryControllerSliced) {
    startSampleScene(GetParam().scene);
    engine().step(frame);
    EXPECT_EQ(SliceReport::Describe(engine().world()), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    SampleScenes, SliceReportTest,
    ::testing::Values(
        ReportCase{"crate",
                   "sliced \"Crate (UVs stretched)\": Size (3, 1.5, 1.5), bounds (-0.5, -0.5, "
                   "-0.5)..(0.5, 0.5, 0.5) before, (-1.5, -0.75, -0.75)..(1.5, 0.75, 0.75) after, "
                   "120 vertices in 1 mesh\n"
                   "sliced \"Crate (UVs repeated)\": Size (3, 1.5, 1.5), bounds (-0.5, -0.5, "
                   "-0.5)..(0.5, 0.5, 0.5) before, (-1.5, -0.75, -0.75)..(1.5, 0.75, 0.75) after, "
                   "120 vertices in 1 mesh\n"
                   "sliced \"Floor Panel\": Size (4, 1, 2.5), bounds (-0.5, -0.1, -0.5)..(0.5, "
                   "0.1, 0.5) before, (-2, -0.1, -1.25)..(2, 0.1, 1.25) after, 24 vertices in 1 "
                   "mesh\n"},
        ReportCase{"frame",
                   "sliced \"Frame\": Size (2.6, 1, 1.8), bounds (-0.7, -0.2, -0.7)..(0.7, 0.2, "
                   "0.7) before, (-1.82, -0.2, -1.26)..(1.82, 0.2, 1.26) after, 561 vertices in 1 "
                   "mesh\n"},
        // The drawer lies beyond the table top's front slice plane: it keeps its depth and
        // moves with the front by 0.2.
        ReportCase{"nested",
                   "sliced \"Table\": Size (2.4, 1, 1.5), bounds (-0.7, 1, -0.4)..(0.7, 1.12, "
                   "0.4) before, (-1.68, 1, -0.6)..(1.68, 1.12, 0.6) after, 24 vertices in 1 "
                   "mesh\n"
                   "sliced \"Drawer\": Size (2.4, 1, 1), bounds (-0.4, -0.11, -0.04)..(0.4, "
                   "0.11, 0.04) before, (-0.96, -0.11, -0.24)..(0.96, 0.11, -0.16) after, 24 "
                   "vertices in 1 mesh\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& report) { return report.param.scene; });

TEST(SliceReport, AControllerWithNothingToSliceSaysSo) {
    Log log;
    World world(log, 1, true);
    GameObject* empty = world.createObject("Empty");
    auto* controller = empty->addComponent<SlicerController>();
    controller->RefreshSliceImmediate();
    EXPECT_EQ(SliceReport::DescribeController(*controller),
              "sliced \"Empty\": Size (1, 1, 1), bounds none before, none after, 0 vertices in "
              "0 meshes\n");
}
