/*
 * Keeps the shared journal and describes the test components to the engine. Each kind is a
 * function-local static, built on the first call and shared by every engine in the process. The
 * journal lives just as long, so entries carry over from one engine to the next until a caller
 * clears them.
 */
#include "support/Recorder.h"

using namespace platform;

std::vector<std::string>& Recorder::journal() {
    static std::vector<std::string> entries;
    return entries;
}

std::vector<std::string> Recorder::journalWithout(const std::string& hook) {
    // Filters a copy, so the shared journal keeps its entries.
    std::vector<std::string> entries = journal();
    // The colon makes the whole hook name match: "update" drops "A:update" but keeps
    // "A:fixedUpdate".
    std::erase_if(entries, [&](const std::string& e) { return e.ends_with(":" + hook); });
    return entries;
}

const ComponentKind& Recorder::staticKind() {
    static const ComponentKind kind = ComponentKind::define<Recorder>("Recorder")
                                          .field("count", &Recorder::count)
                                          .field("speed", &Recorder::speed)
                                          .field("flag", &Recorder::flag)
                                          .field("label", &Recorder::label)
                                          .field("offset", &Recorder::offset)
                                          .field("tint", &Recorder::tint)
                                          .field("numbers", &Recorder::numbers)
                                          .field("target", &Recorder::target)
                                          .field("peer", &Recorder::peer)
                                          .field("anchor", &Recorder::anchor)
                                          .field("asset", &Recorder::asset);
    return kind;
}

const ComponentKind& LateRecorder::staticKind() {
    // Calling Recorder::staticKind() here builds the base kind first, whichever kind is asked for
    // first.
    static const ComponentKind kind =
        ComponentKind::define<LateRecorder>("LateRecorder").base(Recorder::staticKind()).order(650);
    return kind;
}

const ComponentKind& NeedsRecorder::staticKind() {
    static const ComponentKind kind = ComponentKind::define<NeedsRecorder>("NeedsRecorder")
                                          .onePerObject()
                                          .requireComponent<Recorder>();
    return kind;
}

// Registration belongs to one engine, so it must be repeated after a restart, as
// SceneFixture::start does.
void registerTestKinds(Engine& engine) {
    engine.kinds().add(Recorder::staticKind());
    engine.kinds().add(LateRecorder::staticKind());
    engine.kinds().add(NeedsRecorder::staticKind());
    // The loader ignores both arguments and never opens the file, so its contents don't matter.
    engine.assets().addLoader(typeid(TestAsset),
                              [](const std::string&, const std::filesystem::path&) {
                                  return std::unique_ptr<Object>(new TestAsset());
                              });
}
