// Loading and closing scenes costs time linear in their size: a generated scene of 20,000 and
// one of 200,000 objects (roots of five objects each: a root with a renderer and four children
// with trigger colliders, laid out on a grid) are loaded and then replaced by an empty scene, in
// interleaved repetitions. The figure is the median time per object of the large scene over that of
// the small one. Quitting is measured alike: an engine holding a scene of 20,000 and one of 200,000
// roots (each a root with a trigger collider) is ended, in interleaved repetitions; that figure is
// the median time per root of the large quit over that of the small one.

#include "FigureReporter.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int smallCount = 20'000;
constexpr int largeCount = 200'000;
constexpr int repetitions = 5;

void writeRootsScene(const std::filesystem::path& file, int rootCount) {
    std::ofstream out(file);
    out << R"({"objects": [)";
    for (int root = 0; root < rootCount; ++root)
        out << (root ? ",\n" : "\n")
            << fmt::format(R"({{"name": "Root", "transform": {{"position": [{}, 0, {}]}},)"
                           R"( "components": [{{"type": "BoxCollider", "isTrigger": true}}]}})",
                           2 * (root % 300), 2 * (root / 300));
    out << "\n]}\n";
}

void writeScene(const std::filesystem::path& file, int objectCount) {
    std::ofstream out(file);
    out << R"({"objects": [)";
    for (int root = 0; root < objectCount / 5; ++root) {
        out << (root ? ",\n" : "\n")
            << fmt::format(
                   R"({{"id": "r{0}", "name": "Root {0}", "transform": {{"position": [{1}, 0, {2}]}},)"
                   R"( "components": [{{"type": "BoxCollider", "isTrigger": true}}], "children": [)",
                   root, 10 * (root % 100), 10 * (root / 100));
        // Parts stand apart, as the pieces of a level do.
        for (int child = 0; child < 4; ++child)
            out << (child ? ", " : "")
                << fmt::format(
                       R"({{"name": "Part", "transform": {{"position": [{}, 2, 0]}},)"
                       R"( "components": [{{"type": "MeshFilter", "mesh": "builtin:cube"}},)"
                       R"( {{"type": "MeshRenderer"}}]}})",
                       2 * child);
        out << "]}";
    }
    out << "\n]}\n";
}

/// Seconds to open build scene `index` (of `objectCount` objects) and then replace it by the
/// empty scene.
double loadAndClose(Engine& engine, int index) {
    auto start = std::chrono::steady_clock::now();
    engine.scenes().open(index);
    engine.scenes().open("empty");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Seconds to end an engine that holds build scene `index`.
double quit(const EngineOptions& options, int index) {
    auto engine = std::make_unique<Engine>(options);
    engine->scenes().open(index);
    auto start = std::chrono::steady_clock::now();
    engine.reset();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    std::filesystem::path assets = std::filesystem::temp_directory_path() / "scene_bench_assets";
    std::filesystem::create_directories(assets / "scenes");
    writeScene(assets / "scenes/small.json", smallCount);
    writeScene(assets / "scenes/large.json", largeCount);
    std::ofstream(assets / "scenes/empty.json") << R"({"objects": []})";
    writeRootsScene(assets / "scenes/smallRoots.json", smallCount);
    writeRootsScene(assets / "scenes/largeRoots.json", largeCount);
    std::ofstream(assets / "build.json")
        << R"({"scenes": ["scenes/small.json", "scenes/large.json", "scenes/empty.json",)"
           R"( "scenes/smallRoots.json", "scenes/largeRoots.json"]})";

    EngineOptions options;
    options.assetsDir = assets;
    options.dataDir = assets / "data";
    options.echoLog = false;
    std::vector<double> small;
    std::vector<double> large;
    {
        Engine engine(options);
        loadAndClose(engine, 0); // warm-up: builtin meshes, allocator
        for (int i = 0; i < repetitions; ++i) {
            small.push_back(loadAndClose(engine, 0) / smallCount);
            large.push_back(loadAndClose(engine, 1) / largeCount);
        }
    }
    std::vector<double> smallQuits;
    std::vector<double> largeQuits;
    quit(options, 3); // warm-up
    for (int i = 0; i < repetitions; ++i) {
        smallQuits.push_back(quit(options, 3) / smallCount);
        largeQuits.push_back(quit(options, 4) / largeCount);
    }
    double smallPerObject = median(small);
    double largePerObject = median(large);
    std::printf("load and close: %.2f us per object at %d objects, %.2f us at %d\n",
                smallPerObject * 1e6, smallCount, largePerObject * 1e6, largeCount);
    double smallPerRoot = median(smallQuits);
    double largePerRoot = median(largeQuits);
    std::printf("quit: %.2f us per root at %d roots, %.2f us at %d\n", smallPerRoot * 1e6,
                smallCount, largePerRoot * 1e6, largeCount);
    FigureReporter::figure("scene_load_per_object_ratio", largePerObject / smallPerObject);
    FigureReporter::figure("quit_per_object_ratio", largePerRoot / smallPerRoot);
    std::filesystem::remove_all(assets);
}
