// A change batch tells its listeners once, when the outermost of nested batches closes.

#include "platform/core/ChangeBatch.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Counts its notifications, so that one call too many shows as clearly as a missing one.
class CountingListener : public ChangeBatch::Listener {
public:
    void changeBatchClosed() override { ++closes; }
    int closes = 0;
};

TEST(ChangeBatchTest, ListenersAreToldOnceWhenTheOutermostBatchCloses) {
    CountingListener listener;
    ChangeBatch::subscribe(listener);
    {
        ChangeBatch outer;
        {
            ChangeBatch inner;
            EXPECT_TRUE(ChangeBatch::isOpen());
        }
        // The inner batch has closed by now, which must not reach the listener.
        EXPECT_EQ(listener.closes, 0) << "the outer batch is still open";
    }
    EXPECT_EQ(listener.closes, 1);
    EXPECT_FALSE(ChangeBatch::isOpen());
    // Subscription is not tied to the listener's lifetime here, so the local listener is taken off
    // before it goes out of scope.
    ChangeBatch::unsubscribe(listener);
}

TEST(ChangeBatchTest, AListenerThatUnsubscribedIsNoLongerTold) {
    CountingListener listener;
    ChangeBatch::subscribe(listener);
    ChangeBatch::unsubscribe(listener);
    { ChangeBatch batch; }
    EXPECT_EQ(listener.closes, 0);
}

} // namespace
