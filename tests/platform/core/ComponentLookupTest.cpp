#include "support/EngineFixture.h"
#include "support/Recorder.h"

using namespace platform;

using Components = EngineFixture;

TEST_F(Components, LookupFindsDerivedKindsOnTheObjectItsChildrenAndItsParents) {
    registerTestKinds(engine());
    GameObject* root = engine().createObject("Root");
    GameObject* middle = engine().createObject("Middle", &root->transform());
    GameObject* leaf = engine().createObject("Leaf", &middle->transform());
    auto* late = leaf->addComponent<LateRecorder>();
    auto* plain = root->addComponent<Recorder>();

    EXPECT_EQ(leaf->getComponent<Recorder>(), late) << "a LateRecorder is a Recorder";
    EXPECT_EQ(middle->getComponentInChildren<LateRecorder>(), late);
    EXPECT_EQ(middle->getComponentInParent<Recorder>(), plain);
    EXPECT_EQ(root->getComponent(Recorder::staticKind()), plain);
    std::vector<Recorder*> all;
    root->getComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Recorder*>{plain, late}));
    leaf->getComponentsInParent(all);
    EXPECT_EQ(all, (std::vector<Recorder*>{late, plain}));

    middle->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<LateRecorder>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<LateRecorder>(true), late);
}

TEST_F(Components, RulesAddRequiredKindsAndRefuseASecondOfAOnePerObjectKind) {
    registerTestKinds(engine());
    GameObject* object = engine().createObject("Ruled");
    ASSERT_NE(object->addComponent<NeedsRecorder>(), nullptr);
    EXPECT_NE(object->getComponent<Recorder>(), nullptr) << "required kind added first";
    EXPECT_EQ(object->addComponent<NeedsRecorder>(), nullptr);
    EXPECT_EQ(engine().log().count(Log::Level::Error), 1u);
    EXPECT_EQ(object->addComponent<Transform>(), nullptr) << "the object already has its Transform";
}

TEST_F(Components, ExecutionOrderIsInheritedAndDefaultsToZero) {
    EXPECT_EQ(Recorder::staticKind().executionOrder(), 0);
    EXPECT_EQ(LateRecorder::staticKind().executionOrder(), 650);
    EXPECT_TRUE(LateRecorder::staticKind().isA(Recorder::staticKind()));
    EXPECT_FALSE(Recorder::staticKind().isA(LateRecorder::staticKind()));
}

TEST_F(Components, SceneWideSearchWalksEveryRootInHierarchyOrder) {
    registerTestKinds(engine());
    GameObject* first = engine().createObject("First");
    GameObject* child = engine().createObject("Child", &first->transform());
    GameObject* kept = engine().createObject("Kept");
    engine().keepAcrossLoads(*kept);
    GameObject* hidden = engine().createObject("Hidden");
    auto* a = first->addComponent<Recorder>();
    auto* b = child->addComponent<LateRecorder>();
    auto* c = kept->addComponent<Recorder>();
    auto* d = hidden->addComponent<Recorder>();
    hidden->setActive(false);

    std::vector<Recorder*> found{d};
    engine().findComponents(found);
    EXPECT_EQ(found, (std::vector<Recorder*>{a, b, c})) << "the list is replaced";
    engine().findComponents(found, true);
    EXPECT_EQ(found, (std::vector<Recorder*>{a, b, c, d}));
    std::vector<LateRecorder*> late;
    engine().findComponents(late);
    EXPECT_EQ(late, std::vector<LateRecorder*>{b});
}
