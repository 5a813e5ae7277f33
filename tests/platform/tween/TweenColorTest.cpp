// Colour tweens: fades and colours of images, texts and renderer property blocks, and tweens
// that destroy their object when they end.

#include "platform/tween/TweenManager.h"

#include "TweenFixture.h"

#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <functional>

namespace {

// Compares channel by channel within 1e-4, for values read while a tween is still running, where
// added-up frame times leave rounding. End values are checked with EXPECT_EQ instead, since a
// finished tween must land exactly on its end.
void expectColor(Rgba actual, Rgba expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << where;
}

// One kind of coloured target: how to make it with a colour, read its colour and tween it.
struct Graphic {
    // Names the object and also ends the test's name, so it must be unique in the table and hold
    // only characters GoogleTest accepts there, such as letters and digits.
    std::string name;
    std::function<Component&(GameObject&, Material&, Rgba)> make;
    std::function<Rgba(Component&)> read;
    // Returns the tween so that a test can still set its ease before the first frame runs.
    std::function<Tween(TweenManager&, Component&, float)> fade;
    std::function<Tween(TweenManager&, Component&, Rgba)> color;
};

constexpr float duration = 0.5f;

// Reads the override in the block of index 0 and falls back to the material's colour, which
// applies until something has written the block. The argument of value_or is evaluated even when
// the override exists, so the renderer must have a shared material in either case.
Rgba blockColor(const MeshRenderer& renderer) {
    MaterialPropertyBlock block;
    renderer.getPropertyBlock(block, 0);
    return block.getColor("_Color").value_or(renderer.sharedMaterial()->color());
}

// The static_casts hold only because the functions of one entry agree on a component type. A
// component made by one entry must not be passed to another entry's read, fade or color.
const std::vector<Graphic> graphics = {
    {"Image",
     [](GameObject& o, Material&, Rgba c) -> Component& {
         auto* image = o.addComponent<Image>();
         image->color = c;
         return *image;
     },
     [](Component& c) { return static_cast<Image&>(c).color; },
     [](TweenManager& t, Component& c, float a) {
         return t.fade(static_cast<Image&>(c), a, duration);
     },
     [](TweenManager& t, Component& c, Rgba to) {
         return t.color(static_cast<Image&>(c), to, duration);
     }},
    {"Text",
     [](GameObject& o, Material&, Rgba c) -> Component& {
         auto* text = o.addComponent<Text>();
         text->color = c;
         return *text;
     },
     [](Component& c) { return static_cast<Text&>(c).color; },
     [](TweenManager& t, Component& c, float a) {
         return t.fade(static_cast<Text&>(c), a, duration);
     },
     [](TweenManager& t, Component& c, Rgba to) {
         return t.color(static_cast<Text&>(c), to, duration);
     }},
    {"MeshRenderer",
     [](GameObject& o, Material& m, Rgba c) -> Component& {
         auto* renderer = o.addComponent<MeshRenderer>();
         // The start colour goes into the material and not into a property block, so a tween of
         // this entry has to find its start through the material.
         m.setColor(c);
         renderer->setSharedMaterial(&m);
         return *renderer;
     },
     [](Component& c) { return blockColor(static_cast<MeshRenderer&>(c)); },
     [](TweenManager& t, Component& c, float a) {
         return t.fade(static_cast<MeshRenderer&>(c), "_Color", a, duration);
     },
     [](TweenManager& t, Component& c, Rgba to) {
         return t.color(static_cast<MeshRenderer&>(c), "_Color", to, duration);
     }},
};

class ColorTweens : public TweenFixture, public ::testing::WithParamInterface<Graphic> {
protected:
    Component& make(Rgba color) {
        return GetParam().make(*engine().world().createObject(GetParam().name), material_, color);
    }
    Rgba colorOf(Component& c) const { return GetParam().read(c); }

    // The renderer is given a pointer to it, so it is a member that outlasts the call of make. The
    // Image and Text entries ignore it.
    Material material_;
};

// The channels differ from one another, so a tween that mixed two of them up would miss the
// expected values.
const Rgba startColour{0.2f, 0.4f, 0.6f, 1.0f};

} // namespace

// With linear ease, alpha on its way from 1 to 0 is 0.5 after 0.25 of 0.5 s. The second simulate
// brings the time to 0.75 s, past the end, where the value must stay put.
TEST_P(ColorTweens, AFadeRunsTheAlphaAloneToItsEnd) {
    Component& target = make(startColour);
    GetParam().fade(tweens(), target, 0.0f).setEase(Ease::Linear);
    simulate(duration / 2);
    expectColor(colorOf(target), {0.2f, 0.4f, 0.6f, 0.5f}, "halfway");
    simulate(duration);
    EXPECT_EQ(colorOf(target), (Rgba{0.2f, 0.4f, 0.6f, 0.0f}));
}

// Halfway each channel is the mean of its ends: red (0.2 + 1) / 2 = 0.6, green 0.4 / 2 = 0.2, blue
// 0.6 / 2 = 0.3 and alpha (1 + 0.5) / 2 = 0.75.
TEST_P(ColorTweens, AColourTweenRunsEveryChannelToItsEnd) {
    Component& target = make(startColour);
    GetParam().color(tweens(), target, {1.0f, 0.0f, 0.0f, 0.5f}).setEase(Ease::Linear);
    simulate(duration / 2);
    expectColor(colorOf(target), {0.6f, 0.2f, 0.3f, 0.75f}, "halfway");
    simulate(duration);
    EXPECT_EQ(colorOf(target), (Rgba{1.0f, 0.0f, 0.0f, 0.5f}));
}

// Both tweens reach alpha, one ending at 1 and the other at 0. The final red also shows that the
// fade does not put the start's red, green and blue back while it writes alpha.
TEST_P(ColorTweens, AFadeAndAColourTweenOfTheSameTargetBothShow) {
    // The colour tween is made first, so the fade's alpha shows over its own.
    Component& target = make(startColour);
    GetParam().color(tweens(), target, {1.0f, 0.0f, 0.0f, 1.0f});
    GetParam().fade(tweens(), target, 0.0f);
    simulate(duration + 0.1f);
    EXPECT_EQ(colorOf(target), (Rgba{1.0f, 0.0f, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(Graphics, ColorTweens, ::testing::ValuesIn(graphics),
                         [](const ::testing::TestParamInfo<Graphic>& param) {
                             return param.param.name;
                         });

namespace {

using RendererTweens = TweenFixture;

} // namespace

TEST_F(RendererTweens, ARendererFadeKeepsTheSharedMaterialAndTheBlocksOtherOverrides) {
    Material shared;
    shared.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    auto* renderer = engine().world().createObject("Ball")->addComponent<MeshRenderer>();
    renderer->setSharedMaterial(&shared);
    MaterialPropertyBlock block;
    block.setFloat("_Glow", 2.0f);
    // Green differs from the white material, so the end colour tells which of the two the fade
    // started from.
    block.setColor("_Color", {0.0f, 1.0f, 0.0f, 1.0f});
    renderer->setPropertyBlock(block, 0);

    tweens().fade(*renderer, "_Color", 0.0f, 0.2f);
    simulate(0.3f);
    // Reuses the local block: its old contents say nothing about the renderer until this call
    // refills it.
    renderer->getPropertyBlock(block, 0);
    EXPECT_EQ(block.getColor("_Color"), (Rgba{0.0f, 1.0f, 0.0f, 0.0f}))
        << "started from the block's colour, not the material's";
    EXPECT_EQ(block.getFloat("_Glow"), 2.0f);
    EXPECT_EQ(renderer->sharedMaterial(), &shared);
    EXPECT_EQ(shared.color(), (Rgba{1.0f, 1.0f, 1.0f, 1.0f}));
}

// With neither an override nor a material there is no colour to start from, and white stands in.
// The tween sets alpha alone, so the three ones in the result can only come from that start. The
// block is read directly because blockColor needs a material.
TEST_F(RendererTweens, ARendererWithoutAMaterialFadesFromWhite) {
    auto* renderer = engine().world().createObject("Bare")->addComponent<MeshRenderer>();
    tweens().fade(*renderer, "_Tint", 0.5f, 0.2f);
    simulate(0.3f);
    MaterialPropertyBlock block;
    renderer->getPropertyBlock(block, 0);
    EXPECT_EQ(block.getColor("_Tint"), (Rgba{1.0f, 1.0f, 1.0f, 0.5f}));
}

namespace {

class DestroyingTweens : public TweenFixture {
protected:
    Image& notice() {
        Image* image = engine().world().createObject("Notice")->addComponent<Image>();
        return *image;
    }
};

} // namespace

TEST_F(DestroyingTweens, AFadeEndsAtAlphaZeroAndItsObjectGoesAtTheEndOfThatFrame) {
    Image& image = notice();
    Ref<GameObject> object(image.gameObject());
    uint64_t completedIn = 0;
    // Lies outside the range of alpha, so a callback that never ran cannot pass for one that saw
    // 0.
    float alphaAtCompletion = -1.0f;
    // The callback reads the image through a reference, which works only because the object is
    // destroyed after the callback and not before it. Once the loop has ended, the image must not
    // be touched.
    tweens().fade(image, 0.0f, 0.25f).destroyObjectOnComplete().onComplete([&] {
        completedIn = engine().world().time().frameCount();
        alphaAtCompletion = image.color.a;
    });
    // Steps singly to catch the exact frame; the bound of 100 keeps a fade that never completes
    // from looping for ever.
    while (completedIn == 0 && engine().world().time().frameCount() < 100) {
        engine().step(frame);
        if (completedIn == 0) {
            ASSERT_TRUE(object) << "frame " << engine().world().time().frameCount();
        }
    }
    // 0.25 s at 60 frames a second is 15 frames.
    EXPECT_EQ(completedIn, 15u);
    EXPECT_EQ(alphaAtCompletion, 0.0f) << "the object is still there in the callback";
    EXPECT_FALSE(object) << "destroyed at the end of the frame the fade completed";
}

TEST_F(DestroyingTweens, ATweenThatEndsOtherwiseDestroysNothing) {
    Image& killed = notice();
    Image& completed = notice();
    Ref<GameObject> killedObject(killed.gameObject());
    Ref<GameObject> completedObject(completed.gameObject());
    Tween kill = tweens().fade(killed, 0.0f, 0.25f).destroyObjectOnComplete();
    tweens().fade(completed, 0.0f, 0.25f).destroyObjectOnComplete();
    simulate(0.1f);
    kill.kill();
    tweens().completeAll(completed);
    simulate(0.5f);
    EXPECT_TRUE(killedObject);
    EXPECT_TRUE(completedObject);
    EXPECT_EQ(completed.color.a, 0.0f);
}
