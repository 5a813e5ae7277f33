#include "platform/ui/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

using RectTransforms = EngineFixture;

RectTransform& makeRect(Engine& engine, const char* name, RectTransform* parent = nullptr) {
    return static_cast<RectTransform&>(
        engine.world().createObject(name, RectTransform::staticKind(), parent)->transform());
}

struct Placement {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;
    Vec2 localPosition;
};

} // namespace

// A parent of 200 x 100 with a centred pivot: its rectangle runs from (-100, -50) to (100, 50).
TEST_F(RectTransforms, AnchorsPivotAndSizePlaceTheRectangle) {
    const Placement cases[] = {
        // Centred anchors: the rectangle is its size around the pivot; the position is the offset.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, 5}, {-20, -10, 40, 20}, {10, 5}},
        // Pivot at the lower left: the rectangle starts at the origin of its own space.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {0, 0}, {0, 0, 40, 20}, {0, 0}},
        // Anchored to the parent's lower left corner.
        {{0, 0}, {0, 0}, {0.5f, 0.5f}, {40, 20}, {30, 15}, {-20, -10, 40, 20}, {-70, -35}},
        // Stretched across the parent, 10 smaller on each side.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {-90, -40, 180, 80}, {0, 0}},
        // Stretched horizontally along the top edge.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {0, 0}, {-100, -30, 200, 30}, {0, 50}},
    };
    RectTransform& parent = makeRect(engine(), "Parent");
    parent.setSizeDelta({200, 100});
    for (const Placement& c : cases) {
        RectTransform& rect = makeRect(engine(), "Child", &parent);
        rect.setAnchorMin(c.anchorMin);
        rect.setAnchorMax(c.anchorMax);
        rect.setPivot(c.pivot);
        rect.setSizeDelta(c.sizeDelta);
        rect.setAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rect.rect(), c.rect);
        EXPECT_EQ(Vec2(rect.localPosition()), c.localPosition);
        EXPECT_EQ(rect.anchoredPosition(), c.anchoredPosition);
    }
}

TEST_F(RectTransforms, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
    RectTransform& parent = makeRect(engine(), "Parent");
    parent.setSizeDelta({200, 100});
    RectTransform& corner = makeRect(engine(), "Corner", &parent);
    corner.setAnchorMin({1, 1});
    corner.setAnchorMax({1, 1});
    corner.setAnchoredPosition({-10, -10});
    RectTransform& grandchild = makeRect(engine(), "Grandchild", &corner);
    grandchild.setAnchoredPosition({1, 2});

    parent.setSizeDelta({400, 300});
    EXPECT_EQ(Vec2(corner.localPosition()), Vec2(190, 140));
    EXPECT_EQ(corner.anchoredPosition(), Vec2(-10, -10));
    EXPECT_EQ(grandchild.anchoredPosition(), Vec2(1, 2));
}

TEST_F(RectTransforms, MovesAreReadBackAsAnchoredPositionAndRebuildKeepsThem) {
    RectTransform& parent = makeRect(engine(), "Parent");
    parent.setSizeDelta({200, 100});
    RectTransform& rect = makeRect(engine(), "Rect", &parent);
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({0, 0});
    rect.setAnchoredPosition({5, 5});
    rect.translate({0, 500, 0});
    EXPECT_EQ(rect.anchoredPosition(), Vec2(5, 505));

    // A re-parent under a larger rectangle, then a rebuild: the anchored position holds.
    RectTransform& larger = makeRect(engine(), "Larger");
    larger.setSizeDelta({1000, 1000});
    rect.setParent(&larger, false);
    rect.rebuildLayout();
    EXPECT_EQ(rect.anchoredPosition(), Vec2(5, 505));
    EXPECT_EQ(Vec2(rect.localPosition()), Vec2(-495, 5));
}

TEST_F(RectTransforms, AScreenSpaceCanvasCoversTheScreenScaledByItsReferenceWidth) {
    engine().input().setScreenSize({540, 960});
    GameObject* root =
        engine().world().createObject("Canvas", RectTransform::staticKind(), nullptr);
    auto& canvasRect = static_cast<RectTransform&>(root->transform());
    auto* canvas = root->addComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    engine().step(frame);

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvasRect.rect(), (Rect{-540, -960, 1080, 1920}));
    // Canvas units map to screen pixels: its upper right corner is the screen's.
    EXPECT_EQ(Vec2(canvasRect.transformPoint({540, 960, 0})), Vec2(540, 960));

    RectTransform& badge = makeRect(engine(), "Badge", &canvasRect);
    badge.setAnchorMin({1, 1});
    badge.setAnchorMax({1, 1});
    badge.setAnchoredPosition({-100, -100});
    engine().input().setScreenSize({1080, 1920});
    engine().step(frame);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    EXPECT_EQ(Vec2(badge.position()), Vec2(980, 1820)) << "re-fitted to the new screen";
}

// A portrait layout in a landscape window: matching the height keeps the whole HUD in view.
TEST_F(RectTransforms, AScreenSpaceCanvasMatchesWidthHeightOrABlend) {
    engine().input().setScreenSize({1920, 1080});
    GameObject* root =
        engine().world().createObject("Canvas", RectTransform::staticKind(), nullptr);
    auto& canvasRect = static_cast<RectTransform&>(root->transform());
    auto* canvas = root->addComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    const std::pair<float, float> cases[] = {{0.0f, 1920.0f / 1080.0f},
                                             {1.0f, 1080.0f / 1920.0f},
                                             {0.5f, 1.0f},
                                             {2.0f, 1080.0f / 1920.0f}};
    for (auto [match, scale] : cases) {
        canvas->matchWidthOrHeight = match;
        engine().step(frame);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), scale) << match;
        EXPECT_FLOAT_EQ(canvasRect.rect().height * scale, 1080.0f) << match;
    }
}
