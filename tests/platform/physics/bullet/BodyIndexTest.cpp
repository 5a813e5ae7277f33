// The index finds every body filed under an object while others filed under it leave, in any
// order: the bodies left are still found as the object's holders and as the bodies homed on it.

#include "platform/physics/bullet/BodyIndex.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/bullet/PhysicsBody.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct EraseCase {
    const char* name;
    /// The bodies erased, in turn, by the order they were added.
    std::vector<int> erased;
};

class BodyIndexEraseTest : public PhysicsFixture, public ::testing::WithParamInterface<EraseCase> {
protected:
    /// The bodies `find` lists for the rail, by the order they were added.
    std::vector<int> found(void (BodyIndex::*find)(ObjectId, std::vector<BodyIndex::Position>&)
                               const) const {
        std::vector<BodyIndex::Position> positions;
        (index.*find)(rail->objectId(), positions);
        std::vector<int> numbers;
        for (BodyIndex::Position position : positions)
            numbers.push_back(numberOf(&index.body(position)));
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    int numberOf(const PhysicsBody* body) const {
        return static_cast<int>(std::find(bodies.begin(), bodies.end(), body) - bodies.begin());
    }
    void erase(int number) {
        std::vector<BodyIndex::Position> positions;
        index.appendHolders(rail->objectId(), positions);
        for (BodyIndex::Position position : positions) {
            if (numberOf(&index.body(position)) == number)
                index.erase(position);
        }
    }

    GameObject* rail = nullptr;
    BodyIndex index;
    std::vector<const PhysicsBody*> bodies;
};

TEST_P(BodyIndexEraseTest, TheBodiesLeftAreStillFoundUnderTheirObject) {
    // Three static colliders on one object: three bodies, each holding it and homed on it.
    rail = engine().world().createObject("Rail");
    for (int i = 0; i < 3; ++i) {
        auto* collider = rail->addComponent<BoxCollider>();
        auto body = std::make_unique<PhysicsBody>(PhysicsBody::Role::Static, *rail, nullptr,
                                                  std::vector<Collider*>{collider});
        bodies.push_back(body.get());
        index.add(std::move(body));
    }
    std::vector<int> left = {0, 1, 2};
    for (int number : GetParam().erased) {
        erase(number);
        left.erase(std::find(left.begin(), left.end(), number));
        EXPECT_EQ(found(&BodyIndex::appendHolders), left) << "after erasing body " << number;
        EXPECT_EQ(found(&BodyIndex::appendHomed), left) << "after erasing body " << number;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BodyIndexEraseTest,
    ::testing::Values(EraseCase{"first", {0}}, EraseCase{"middle", {1}}, EraseCase{"last", {2}},
                      EraseCase{"lastThenFirst", {2, 0}}, EraseCase{"middleThenFirst", {1, 0}},
                      EraseCase{"middleThenLast", {1, 2}}, EraseCase{"all", {0, 2, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
