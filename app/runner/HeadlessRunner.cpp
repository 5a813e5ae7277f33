/*
 * Runs a scene at a fixed 1/60 s a frame and reports on stdout. run opens the scene first, because
 * play makes the scripted player at once and then steps the frames. A player that never finishes
 * ends the run with an error before the report and the summary line are printed.
 */
#include "HeadlessRunner.h"

#include "SceneChoice.h"

#include "platform/engine/Engine.h"

#include <fmt/format.h>

#include <cstdio>

using namespace platform;

namespace {

size_t countObjects(const Transform& transform) {
    // The object itself counts, so a root with two childless children gives 3.
    size_t count = 1;
    for (const Transform* child : transform.children())
        count += countObjects(*child);
    return count;
}

} // namespace

bool HeadlessRunner::play(Engine& engine, const HeadlessOptions& options) {
    constexpr float frameTime = 1.0f / 60.0f;
    std::unique_ptr<ScriptedPlayer> player = options.player ? options.player(engine) : nullptr;
    bool bounded = options.frames >= 0;
    // The unbounded limit is 216,000 frames, an hour of game time, so a stuck player cannot run
    // forever.
    int frames = bounded ? options.frames : maxUnboundedFrames;
    for (int frame = 0; frame < frames; ++frame) {
        if (player)
            player->beforeFrame();
        engine.step(frameTime);
        if (!player)
            continue;
        if (std::string line = player->progressLine(); !line.empty())
            fmt::print("{}\n", line);
        // Only an unbounded run stops early: with --frames all the frames are stepped, even after
        // the player has finished.
        if (!bounded && player->finished())
            break;
    }
    if (player)
        fmt::print("{}\n", player->summary());
    // A bounded run succeeds whether or not the player got to its end.
    return bounded || !player || player->finished();
}

int HeadlessRunner::run(const HeadlessOptions& options) {
    Engine engine(options.engineOptions());
    SceneChoice::open(engine, options.scene);
    if (!play(engine, options)) {
        std::fprintf(stderr, "error: the scripted player did not finish in %d frames\n",
                     maxUnboundedFrames);
        return 1;
    }
    if (options.report)
        fmt::print("{}", options.report(engine.world()));
    fmt::print("{}\n", summaryLine("headless", engine));
    return 0;
}

std::string HeadlessRunner::summaryLine(const std::string& runner, Engine& engine) {
    size_t objects = 0;
    // Every object hangs below some root, so adding up the roots' trees covers the scene.
    for (const GameObject* root : engine.world().roots())
        objects += countObjects(root->transform());
    return fmt::format("{}: scene \"{}\" (index {}), {} frames, {:.2f} s of game time, {} "
                       "objects, {} errors",
                       runner, engine.scenes().name(), engine.scenes().index(),
                       engine.world().time().frameCount(), engine.world().time().time(), objects,
                       engine.log().count(Log::Level::Error));
}
