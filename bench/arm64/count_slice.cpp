// The band loop alone, for bench/arm64-instructions to count the instructions that qemu runs:
//   count_slice four|one REPEATS
// slices 100k random points (in cache) REPEATS times on the calling thread, with the four-point
// loop (NEON on aarch64) or the plain form. REPEATS 0 does the setup alone, so that subtracting
// its count leaves the slicing.

#include "slicer/core/BandSlicer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

using slicer::BandSlicer;
using slicer::Mat4;
using slicer::Vec3;

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "four") != 0 && std::strcmp(argv[1], "one") != 0)) {
        std::fprintf(stderr, "usage: count_slice four|one REPEATS\n");
        return 2;
    }
    const BandSlicer::Width width =
        std::strcmp(argv[1], "four") == 0 ? BandSlicer::Width::Four : BandSlicer::Width::One;
    const int repeats = std::atoi(argv[2]);

    const BandSlicer bands{{2.5f, 1.5f, 1}, {0.1f, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}};
    const Mat4 matrix = glm::translate(Mat4(1.0f), Vec3(0.1f, 0.2f, 0.3f)) *
                        glm::mat4_cast(glm::quat(glm::radians(Vec3(20, 35, 10))));
    const Mat4 inverse = glm::inverse(matrix);
    const Vec3 offset{0.1f, 0, 0};
    std::vector<Vec3> source(100000);
    std::vector<Vec3> target(source.size());
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    for (Vec3& p : source)
        p = {coordinate(random), coordinate(random), coordinate(random)};

    for (int i = 0; i < repeats; ++i)
        bands.sliceAll(source, target, offset, matrix, inverse, width);
    // A sum of the results, so that the slicing is not left out.
    double sum = 0;
    for (const Vec3& p : target)
        sum += p.x + p.y + p.z;
    std::printf("%s %d %.6f\n", argv[1], repeats, sum);
    return 0;
}
