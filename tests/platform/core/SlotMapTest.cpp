/*
 * Exercises a map that returns a key on insert and finds the value again through that key until it
 * is erased. A key pairs a slot index with a generation, so a slot can be used again while keys
 * from its earlier use stop matching. Lookups return a pointer, null when the key matches nothing,
 * and an erase with such a key changes nothing. The map is local to its test, so no state passes
 * between the cases.
 */
#include "platform/core/SlotMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace platform;

namespace {

using Names = SlotMap<std::string>;

TEST(SlotMap, AKeyFindsItsValueUntilErased) {
    Names names;
    Names::Key ada = names.insert("Ada");
    Names::Key bob = names.insert("Bob");
    ASSERT_NE(names.find(ada), nullptr);
    EXPECT_EQ(*names.find(ada), "Ada");
    EXPECT_EQ(*names.find(bob), "Bob");
    EXPECT_EQ(names.size(), 2u);

    names.erase(ada);
    EXPECT_EQ(names.find(ada), nullptr);
    EXPECT_EQ(*names.find(bob), "Bob");
    EXPECT_EQ(names.size(), 1u);
    names.erase(ada); // a stale key erases nothing
    EXPECT_EQ(names.size(), 1u);
}

TEST(SlotMap, AFreedSlotIsReusedUnderANewGenerationAndTheOldKeyStaysStale) {
    Names names;
    Names::Key first = names.insert("first");
    Names::Key second = names.insert("second");
    names.erase(first);
    names.erase(second);
    Names::Key third = names.insert("third");
    EXPECT_EQ(third.index, second.index) << "the slot freed last is taken first";
    EXPECT_NE(third.generation, second.generation);
    EXPECT_EQ(names.find(second), nullptr);
    EXPECT_EQ(*names.find(third), "third");
    // Freed slots are taken last in, first out: third took the slot of second, so the one left for
    // fourth is that of first.
    Names::Key fourth = names.insert("fourth");
    EXPECT_EQ(fourth.index, first.index);
    EXPECT_EQ(names.find(first), nullptr);
}

TEST(SlotMap, TheNullKeyAndKeysBeyondTheSlotsFindNothing) {
    Names names;
    names.insert("only");
    EXPECT_EQ(names.find(Names::Key{}), nullptr);
    // One value is stored, so index 1000 lies outside the slots and has to be rejected before a
    // generation is compared.
    EXPECT_EQ(names.find({1000, 1}), nullptr);
}

TEST(SlotMap, KeysFindTheirValuesAsTheMapGrows) {
    Names names;
    Names::Key kept = names.insert("kept");
    for (int i = 0; i < 5000; ++i)
        names.insert(std::to_string(i));
    Names::Key last = names.insert("last");
    EXPECT_EQ(*names.find(kept), "kept");
    EXPECT_EQ(*names.find(last), "last");
    EXPECT_EQ(names.size(), 5002u);
}

TEST(SlotMap, AnErasedValueIsDestroyedAndItsSlotLeftEmpty) {
    SlotMap<std::shared_ptr<int>> values;
    auto shared = std::make_shared<int>(7);
    SlotMap<std::shared_ptr<int>>::Key key = values.insert(shared);
    // One count is the local pointer and the other the copy in the map. The count drops to 1 only
    // if erase lets go of the stored value, not if it merely marks the slot as free.
    EXPECT_EQ(shared.use_count(), 2);
    values.erase(key);
    EXPECT_EQ(shared.use_count(), 1);
}

} // namespace
