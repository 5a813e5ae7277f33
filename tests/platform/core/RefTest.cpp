#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace platform;

static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
static_assert(!std::is_convertible_v<Ref<GameObject>, bool>, "operator bool is explicit");
static_assert(sizeof(Ref<GameObject>) == 8);

TEST(Ref, NullHandleIsEmpty) {
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
}

TEST(Ref, ReadsEmptyOnceItsObjectIsDestroyed) {
    EngineOptions options;
    options.echoLog = false;
    Engine engine(options);
    GameObject* object = engine.createObject("Ball");
    Ref<GameObject> ref(object);
    Ref<Transform> transform(&object->transform());
    ASSERT_TRUE(ref);
    engine.destroy(*object);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    engine.step(1.0f / 60.0f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(transform);
    EXPECT_TRUE(ref == Ref<GameObject>());
}
