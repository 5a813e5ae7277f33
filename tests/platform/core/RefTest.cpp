// What a handle promises: it is a small value, the null one is empty, and a handle to a
// destroyed object stays empty even when its slot is reused. When destruction empties handles
// is tested with destruction.

#include "support/EngineFixture.h"

#include <type_traits>

using namespace platform;

static_assert(std::is_trivially_copyable_v<Ref<GameObject>>);
static_assert(!std::is_convertible_v<Ref<GameObject>, bool>, "operator bool is explicit");
static_assert(sizeof(Ref<GameObject>) == 8);

using Refs = EngineFixture;

TEST_F(Refs, TheNullHandleIsEmpty) {
    Ref<GameObject> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
}

TEST_F(Refs, AHandleToADestroyedObjectStaysEmptyWhenItsSlotIsReused) {
    Ref<GameObject> old(engine().world().createObject("Old"));
    engine().world().destroyImmediate(*old);
    GameObject* fresh = engine().world().createObject("Fresh");
    EXPECT_FALSE(old) << "a reused slot has a new generation";
    EXPECT_NE(old.id(), Ref<GameObject>(fresh).id());
}
