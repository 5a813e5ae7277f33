// The UI is drawn where it is laid out: images filled by their fill method (those of kinds
// derived from Image's too), texts inside their rectangles in their rich-text colours, and
// world-space buttons where a tap finds them.

#include "platform/core/ComponentKind.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/RenderFixture.h"

namespace {

using UiDraw = RenderFixture;

// The screen is black without a camera; the picture's pixels inside and outside a rectangle.
struct Coverage {
    int inside = 0;
    int outside = 0;
};

// Counts the pixels that the mask leaves non-zero, split by whether they lie in the rectangle. The
// upper bounds are exclusive, so 50 to 150 spans exactly 100 pixels. The default mask drops the
// lowest byte, alpha, so that opaque black counts as empty.
Coverage coverage(
    const FrameCapture::Picture& picture, int x0, int y0, int x1, int y1,
    uint32_t (*mask)(uint32_t) = [](uint32_t p) { return p & 0xffffff00u; }) {
    Coverage c;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (mask(picture.at(x, y)) == 0)
                continue;
            bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            ++(in ? c.inside : c.outside);
        }
    }
    return c;
}

struct FillCase {
    const char* name;
    FillMethod method;
    // Its meaning depends on the method: in the cases below 0 is left and 1 right for horizontal,
    // 0 bottom and 1 top for vertical, 0 bottom and 2 top for radial.
    int origin;
    float amount;
    bool clockwise;
    // Points (offsets from the image's centre, in pixels) that are filled and that are not.
    Vec2 filled;
    Vec2 empty;
};

// A 100 × 100 image in the middle of the 200 × 200 screen.
TEST_P(UiDraw, AnImageCoversTheShareOfItsRectangleThatItsFillKeeps) {
    // The offsets run from -50 to 50 with y upwards. Vertical from the bottom at 0.25 keeps y from
    // -50 to -25, so -40 is filled and -10 is empty. Three quarters clockwise from the bottom pass
    // through the left, the top and the right, which leaves only the lower right quarter empty.
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, 0.5f, true, {-25, 0}, {25, 0}},
        {"horizontal from the right", FillMethod::Horizontal, 1, 0.5f, true, {25, 0}, {-25, 0}},
        {"vertical from the bottom", FillMethod::Vertical, 0, 0.25f, true, {0, -40}, {0, -10}},
        {"vertical from the top", FillMethod::Vertical, 1, 0.5f, true, {0, 25}, {0, -25}},
        {"radial from the top, clockwise",
         FillMethod::Radial360,
         2,
         0.25f,
         true,
         {25, 25},
         {-25, 25}},
        {"radial from the top, counter-clockwise",
         FillMethod::Radial360,
         2,
         0.25f,
         false,
         {-25, 25},
         {25, 25}},
        {"radial three quarters from the bottom",
         FillMethod::Radial360,
         0,
         0.75f,
         true,
         {-25, -25},
         {25, -25}},
    };
    RectTransform& canvas = addCanvas();
    auto* image = addElement(canvas, {100, 100}).gameObject().addComponent<Image>();
    // One image serves all cases, so each draw also has to notice the fields changed since the
    // previous one.
    for (const FillCase& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->setFillAmount(c.amount);
        FrameCapture::Picture picture = draw();
        Vec2 centre(side / 2);
        EXPECT_EQ(picture.at(int(centre.x + c.filled.x), int(centre.y + c.filled.y)), white)
            << c.name;
        EXPECT_EQ(picture.at(int(centre.x + c.empty.x), int(centre.y + c.empty.y)), black)
            << c.name;
        // Both horizontal cases fill one half, 50 columns of 100 pixels, hence the fixed 5000. The
        // tolerance of 100 allows for one column more or less at the cut.
        if (c.method == FillMethod::Horizontal) {
            Coverage covered = coverage(picture, 50, 50, 150, 150);
            EXPECT_NEAR(covered.inside, 5000, 100) << c.name << ": half of 100 × 100";
            EXPECT_EQ(covered.outside, 0) << c.name;
        }
    }
}

/// An image of a kind of its own, derived from Image's.
class BadgeImage : public Image {
public:
    DECLARE_COMPONENT()
};

// Naming Image's kind as the base is what ties the two kinds together for the drawing test below.
// The kind is a local static, built on the first call and shared by later ones.
const ComponentKind& BadgeImage::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<BadgeImage>("BadgeImage").base(Image::staticKind());
    return kind;
}

TEST_P(UiDraw, AnImageOfADerivedKindIsDrawnAsAnImage) {
    RectTransform& canvas = addCanvas();
    addElement(canvas, {100, 100}).gameObject().addComponent<BadgeImage>();
    Coverage covered = coverage(draw(), 50, 50, 150, 150);
    EXPECT_EQ(covered.inside, 100 * 100);
    EXPECT_EQ(covered.outside, 0);
}

TEST_P(UiDraw, ATextDrawsGlyphsInsideItsRectangleAndNoneOutside) {
    // Without a font there would be no glyphs to count, so the test stops here instead of failing
    // on the pixel counts.
    ASSERT_TRUE(renderer().hasFont());
    RectTransform& canvas = addCanvas();
    RectTransform& box = addElement(canvas, {120, 50});
    auto* text = box.gameObject().addComponent<Text>();
    // Too long for a box of 120 × 50 at size 20, so the zero outside count tests the wrapping at
    // the sides as well as the cut at the bottom. The box is centred on (100, 100) and spans (40,
    // 75) to (160, 125).
    text->text = "A long line of words that wraps and runs past the bottom";
    text->fontSize = 20;
    text->color = {1, 1, 1, 1};
    Coverage covered = coverage(draw(), 40, 75, 160, 125);
    EXPECT_GT(covered.inside, 300) << "glyph pixels";
    EXPECT_EQ(covered.outside, 0);

    text->text = "<color=red>Red</color> <b><color=#0000ff>Blue</color></b>";
    text->alignment = TextAnchor::MiddleCenter;
    FrameCapture::Picture picture = draw();
    // These masks want one channel strong and the other weak, which leaves out the dim pixels at
    // the glyphs' edges and anything drawn in white.
    auto reddish = [](uint32_t p) {
        return (p >> 24) > 128 && ((p >> 8) & 0xff) < 64 ? 1u : 0u;
    };
    auto bluish = [](uint32_t p) {
        return ((p >> 8) & 0xff) > 128 && (p >> 24) < 64 ? 1u : 0u;
    };
    // Each rectangle is one half of the screen, so the outside count finds pixels of that colour
    // in the wrong half. Centring the text puts the gap between the words near the middle.
    Coverage redWord = coverage(picture, 0, 0, side / 2, side, reddish);
    Coverage blueWord = coverage(picture, side / 2, 0, side, side, bluish);
    EXPECT_GT(redWord.inside, 20) << "the red word on the left";
    EXPECT_EQ(redWord.outside, 0);
    EXPECT_GT(blueWord.inside, 20) << "the blue word on the right";
    EXPECT_EQ(blueWord.outside, 0);
}

// Counts its clicks.
class Counter : public Component {
public:
    DECLARE_COMPONENT()

    void hit() { ++hits; }
    int hits = 0;
};

// Registers hit under the name that the button's click entry below uses to reach it.
const ComponentKind& Counter::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Counter>("Counter").method("hit", &Counter::hit);
    return kind;
}

TEST_P(UiDraw, ATapWhereAWorldSpaceButtonShowsCallsItsHandler) {
    addCamera();
    auto* counter = engine().world().createObject("Counter")->addComponent<Counter>();
    GameObject* sign = engine().world().createObject("Sign", RectTransform::staticKind(), nullptr);
    sign->setActive(false); // a screen-space canvas would fit itself to the screen on creation
    auto& rect = static_cast<RectTransform&>(sign->transform());
    rect.setSizeDelta({100, 100});
    rect.setPosition({-1, 0.5f, 6});
    rect.setEulerAngles({0, -30, 0});
    // Brings the 100 × 100 rectangle down to 1 × 1 in world units, a size that fits in view 6
    // units ahead.
    rect.setLocalScale(Vec3(0.01f));
    sign->addComponent<Canvas>()->renderMode = CanvasMode::WorldSpace;
    sign->addComponent<Image>()->color = {1, 1, 0, 1};
    sign->addComponent<Button>()->onClick.push_back({counter, "hit", {}});
    sign->setActive(true);

    // The tap point comes from projecting the sign's position, and the pixel check confirms that
    // the sign is drawn there. The taps below thus test against what is seen, for a sign that is
    // both off centre and turned.
    Vec2 shown(Camera::main()->worldToScreenPoint(rect.position()));
    EXPECT_EQ(draw().at(int(shown.x), int(shown.y)), 0xffff00ffu) << "drawn where it stands";
    // Forty pixels to the side misses the sign. This tap goes first so that a button reacting to
    // taps anywhere would already have counted one.
    engine().input().tap({shown.x + 40, shown.y});
    simulate(0.1f);
    EXPECT_EQ(counter->hits, 0) << "beside the sign";
    engine().input().tap(shown);
    // A tap needs two frames, one for the press and one for the release, and the simulated time
    // leaves room for both.
    simulate(0.1f);
    EXPECT_EQ(counter->hits, 1);
}

// Parameterised tests run only when instantiated; this line runs every test above on both
// contexts.
INSTANTIATE_ON_BOTH_CONTEXTS(UiDraw);

} // namespace
