// Every service is reached as X::current(): the newest instance is current and the one before it
// comes back when it goes, engines and worlds included, so that a test may nest them; a missing
// service is an error naming it.

#include "platform/engine/Engine.h"
#include "platform/mesh/MeshUploader.h"
#include "platform/physics/Physics.h"
#include "platform/store/PrefsStore.h"
#include "support/MemoryServices.h"
#include "support/TempDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Gives an engine the data directory of the caller, so two engines with separate directories do
// not share stored preferences. The directory has to outlive the engine that uses it.
EngineOptions optionsIn(const TempDirectory& data) {
    EngineOptions options;
    options.assetsDir = GAME_TEST_ASSETS;
    options.dataDir = data.path();
    options.echoLog = false;
    return options;
}

/// The services of `engine`, in a fixed order.
std::vector<const void*> servicesOf(Engine& engine) {
    // Plain addresses let services of unrelated types be compared as one list. The order must
    // match currentServices entry by entry, or equal sets would compare as different.
    return {&engine,           &engine.world(),     &engine.scenes(), &engine.assets(),
            &engine.physics(), &engine.input(),     &engine.audio(),  &engine.tweens(),
            &engine.prefs(),   &engine.analytics(), &engine.social(), &engine.haptics()};
}

/// The current instance of each service, in the order of servicesOf.
std::vector<const void*> currentServices() {
    // Needs all twelve services to exist, since current() throws for a missing one.
    return {&Engine::current(),    &World::current(),        &Scenes::current(),
            &Assets::current(),    &Physics::current(),      &Input::current(),
            &Audio::current(),     &TweenManager::current(), &PrefsStore::current(),
            &Analytics::current(), &SocialSdk::current(),    &Haptics::current()};
}

} // namespace

TEST(ServiceAccess, AnEngineMadeInsideAnotherIsCurrentUntilItGoesThenTheOuterOneIsAgain) {
    // Locals are destroyed in reverse order, so declaring the directories ahead of the engines
    // keeps them alive until the engines are gone.
    TempDirectory outerData;
    TempDirectory innerData;
    Engine outer(optionsIn(outerData));
    outer.world().createObject("Outer");
    outer.prefs().set("KEY", 1);
    EXPECT_EQ(currentServices(), servicesOf(outer));
    {
        Engine inner(optionsIn(innerData));
        EXPECT_EQ(currentServices(), servicesOf(inner));
        // The inner engine has its own world and preferences: the outer object is not found, and
        // KEY reads 0, the value for a key not set, instead of 1.
        EXPECT_EQ(World::current().find("Outer"), nullptr);
        EXPECT_EQ(PrefsStore::current().get("KEY"), 0);
        inner.world().createObject("Inner");
        inner.step(1.0f / 60.0f);
    }
    EXPECT_EQ(currentServices(), servicesOf(outer));
    EXPECT_NE(World::current().find("Outer"), nullptr);
    EXPECT_EQ(World::current().find("Inner"), nullptr);
    EXPECT_EQ(PrefsStore::current().get("KEY"), 1);
    // Runs a frame after the inner engine has been destroyed, when the outer engine's services
    // have to work as the current ones again.
    outer.step(1.0f / 60.0f);
}

TEST(ServiceAccess, AWorldMadeInsideAnotherIsCurrentUntilItGoes) {
    Log log;
    // A world can be made without an engine. Both worlds use the one log, which is declared first
    // and so outlives them.
    World outer(log, 1, true);
    {
        World inner(log, 2, true);
        EXPECT_EQ(&World::current(), &inner);
    }
    EXPECT_EQ(&World::current(), &outer);
}

TEST(ServiceAccess, AnOlderInstanceGoingFirstLeavesTheNewerOneCurrent) {
    // Back-ends are shared, so that a host may keep one after its engine goes.
    auto older = std::make_unique<MemoryAnalytics>();
    // Held by pointers so that the two can be destroyed in an order that nested scopes would not
    // allow.
    auto newer = std::make_unique<MemoryAnalytics>();
    older.reset();
    EXPECT_EQ(&Analytics::current(), newer.get());
    newer.reset();
    // The older instance is already gone, so the end of the newer one must leave no current
    // instance instead of bringing back a destroyed one. exists() asks this without throwing.
    EXPECT_FALSE(Analytics::exists());
}

TEST(ServiceAccess, AskingForAMissingServiceIsAnErrorNamingIt) {
    struct Case {
        std::string service;
        std::function<void()> ask;
    };
    // No engine or service is created in this test, so each call has to fail. The name is the text
    // expected in the message.
    const std::vector<Case> cases = {
        {"Engine",
         [] {
             Engine::current();
         }},
        {"World",
         [] {
             World::current();
         }},
        {"Scenes",
         [] {
             Scenes::current();
         }},
        {"Assets",
         [] {
             Assets::current();
         }},
        {"Physics",
         [] {
             Physics::current();
         }},
        {"Input",
         [] {
             Input::current();
         }},
        {"Audio",
         [] {
             Audio::current();
         }},
        {"TweenManager",
         [] {
             TweenManager::current();
         }},
        {"PrefsStore",
         [] {
             PrefsStore::current();
         }},
        {"Analytics",
         [] {
             Analytics::current();
         }},
        {"SocialSdk",
         [] {
             SocialSdk::current();
         }},
        {"Haptics",
         [] {
             Haptics::current();
         }},
        {"MeshUploader",
         [] {
             MeshUploader::current();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // The matcher calls the function itself and checks the text of the exception, for example
        // "no World exists"; a substring match leaves room for further words.
        EXPECT_THAT(c.ask, ::testing::ThrowsMessage<MissingServiceError>(
                               ::testing::HasSubstr("no " + c.service + " exists")));
    }
}
