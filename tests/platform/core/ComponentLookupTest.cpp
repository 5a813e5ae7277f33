/*
 * Checks how components are found by kind and how the rules of a kind take effect. A kind is a
 * function-local static built by a chain of calls that names its base and, where wanted, its
 * execution order, and lookups match a component whose kind derives from the one asked for. The
 * tests build small trees of objects, put recorders or probes at chosen places, and compare the
 * pointers returned by searches up, down and across the scene. Execution order is read from the
 * kinds first, then seen in the journal that recorders share.
 */
#include "platform/core/LookupProbe.h"
#include "support/EngineFixture.h"
#include "support/Recorder.h"

using namespace platform;

namespace {

using Components = EngineFixture;

/// Derives from LateRecorder and sets no order of its own.
class InheritsLateOrder : public LateRecorder {
public:
    DECLARE_COMPONENT()
};

/// Sets its order before it names its base.
class OrderBeforeBase : public LateRecorder {
public:
    DECLARE_COMPONENT()
};

const ComponentKind& InheritsLateOrder::staticKind() {
    // Built on the first call. Asking for the base's kind inside the chain makes sure that one
    // exists first, so the order in which files are initialized does not matter.
    static const ComponentKind kind = ComponentKind::define<InheritsLateOrder>("InheritsLateOrder")
                                          .base(LateRecorder::staticKind());
    return kind;
}

const ComponentKind& OrderBeforeBase::staticKind() {
    // The base carries an order of 650, so naming it last shows that it does not overwrite the 10
    // already set.
    static const ComponentKind kind = ComponentKind::define<OrderBeforeBase>("OrderBeforeBase")
                                          .order(10)
                                          .base(LateRecorder::staticKind());
    return kind;
}

} // namespace

// The probe's searches are compiled without this file's includes; its kind is defined here.
const ComponentKind& platform::LookupProbe::staticKind() {
    static const ComponentKind kind = ComponentKind::define<LookupProbe>("LookupProbe");
    return kind;
}

TEST_F(Components, LookupFindsDerivedKindsOnTheObjectItsChildrenAndItsParents) {
    registerTestKinds(engine());
    GameObject* root = engine().world().createObject("Root");
    GameObject* middle = engine().world().createObject("Middle", &root->transform());
    GameObject* leaf = engine().world().createObject("Leaf", &middle->transform());
    auto* late = leaf->addComponent<LateRecorder>();
    auto* plain = root->addComponent<Recorder>();

    // The pointers compare equal because a LateRecorder converts to its Recorder base.
    EXPECT_EQ(leaf->getComponent<Recorder>(), late) << "a LateRecorder is a Recorder";
    // The middle object holds no recorder, so a result here can come only from the search below
    // it, and the next one only from above it.
    EXPECT_EQ(middle->getComponentInChildren<LateRecorder>(), late);
    EXPECT_EQ(middle->getComponentInParent<Recorder>(), plain);
    EXPECT_EQ(root->getComponent(Recorder::staticKind()), plain);
    std::vector<Recorder*> all;
    root->getComponentsInChildren(all);
    EXPECT_EQ(all, (std::vector<Recorder*>{plain, late}));
    // The list still holds the two results of the search before. Getting two and not four shows
    // that it is replaced, now with the nearest object first.
    leaf->getComponentsInParent(all);
    EXPECT_EQ(all, (std::vector<Recorder*>{late, plain}));

    // The leaf stays active itself. Its inactive parent is enough to hide it from a search that
    // starts at the root, unless inactive objects are asked for.
    middle->setActive(false);
    EXPECT_EQ(root->getComponentInChildren<LateRecorder>(), nullptr);
    EXPECT_EQ(root->getComponentInChildren<LateRecorder>(true), late);
}

TEST_F(Components, RulesAddRequiredKindsAndRefuseASecondOfAOnePerObjectKind) {
    registerTestKinds(engine());
    GameObject* object = engine().world().createObject("Ruled");
    ASSERT_NE(object->addComponent<NeedsRecorder>(), nullptr);
    EXPECT_NE(object->getComponent<Recorder>(), nullptr) << "required kind added first";
    EXPECT_EQ(object->addComponent<NeedsRecorder>(), nullptr);
    // Counted before the Transform is tried, so the single error belongs to the refused second
    // NeedsRecorder.
    EXPECT_EQ(engine().log().count(Log::Level::Error), 1u);
    EXPECT_EQ(object->addComponent<Transform>(), nullptr) << "the object already has its Transform";
}

TEST_F(Components, LookupsNeedOnlyTheComponentHeader) {
    GameObject* root = engine().world().createObject("Root");
    GameObject* middle = engine().world().createObject("Middle", &root->transform());
    GameObject* leaf = engine().world().createObject("Leaf", &middle->transform());
    // One probe sits at each end and none in the middle, so each pointer returned tells which way
    // the search went.
    auto* top = root->addComponent<platform::LookupProbe>();
    auto* bottom = leaf->addComponent<platform::LookupProbe>();
    using platform::LookupProbe;

    EXPECT_EQ(LookupProbe::onObjectOf(leaf->transform()), bottom);
    EXPECT_EQ(LookupProbe::onObjectOf(middle->transform()), nullptr);
    EXPECT_EQ(LookupProbe::inChildrenOf(middle->transform(), false), bottom);
    EXPECT_EQ(LookupProbe::inParentsOf(middle->transform()), top);
    leaf->setActive(false);
    EXPECT_EQ(LookupProbe::inChildrenOf(middle->transform(), false), nullptr);
    EXPECT_EQ(LookupProbe::inChildrenOf(middle->transform(), true), bottom);
}

TEST_F(Components, ExecutionOrderIsInheritedUnlessTheKindSetsItsOwnAndDefaultsToZero) {
    EXPECT_EQ(Recorder::staticKind().executionOrder(), 0);
    EXPECT_EQ(LateRecorder::staticKind().executionOrder(), 650) << "set after naming the base";
    EXPECT_EQ(InheritsLateOrder::staticKind().executionOrder(), 650) << "inherited";
    EXPECT_EQ(OrderBeforeBase::staticKind().executionOrder(), 10) << "set before naming the base";
    EXPECT_TRUE(InheritsLateOrder::staticKind().isA(Recorder::staticKind()));
    EXPECT_FALSE(Recorder::staticKind().isA(LateRecorder::staticKind()));

    // The inherited order is the one frames run by.
    engine().world().createObject("Inherits")->addComponent<InheritsLateOrder>();
    // The objects are made in the reverse of the order expected: 650, then 10, then 0. Creation
    // order therefore cannot produce the journal checked below.
    engine().world().createObject("Own")->addComponent<OrderBeforeBase>();
    engine().world().createObject("Plain")->addComponent<Recorder>();
    engine().step(frame);
    // The first frame also runs the start hooks. Clearing after it leaves the updates of one later
    // frame.
    Recorder::journal().clear();
    engine().step(frame);
    EXPECT_EQ(Recorder::journalWithout("fixedUpdate"),
              (std::vector<std::string>{"Plain:update", "Own:update", "Inherits:update"}));
}

TEST_F(Components, SceneWideSearchWalksEveryRootInHierarchyOrder) {
    registerTestKinds(engine());
    GameObject* first = engine().world().createObject("First");
    GameObject* child = engine().world().createObject("Child", &first->transform());
    GameObject* kept = engine().world().createObject("Kept");
    // A kept object must still turn up in a scene-wide search, in its place among the roots.
    engine().world().keepAcrossLoads(*kept);
    GameObject* hidden = engine().world().createObject("Hidden");
    auto* a = first->addComponent<Recorder>();
    auto* b = child->addComponent<LateRecorder>();
    auto* c = kept->addComponent<Recorder>();
    auto* d = hidden->addComponent<Recorder>();
    hidden->setActive(false);

    // Starts with an entry that the search must not return, since its object is inactive; if
    // results were appended, it would still be at the front.
    std::vector<Recorder*> found{d};
    engine().world().findComponents(found);
    EXPECT_EQ(found, (std::vector<Recorder*>{a, b, c})) << "the list is replaced";
    engine().world().findComponents(found, true);
    EXPECT_EQ(found, (std::vector<Recorder*>{a, b, c, d}));
    std::vector<LateRecorder*> late;
    // The element type of the list chooses the kind, so the same call now leaves out the plain
    // recorders.
    engine().world().findComponents(late);
    EXPECT_EQ(late, std::vector<LateRecorder*>{b});
}
