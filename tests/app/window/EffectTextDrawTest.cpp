// The marble track's purchase and refusal texts ("Upgraded!", "Not enough money") are copied
// onto the canvas and drawn. Skipped without a display.

#include "feedback/FeedbackKinds.h"
#include "gameplay/GameplayKinds.h"
#include "progression/ProgressionKinds.h"
#include "slicer/SlicerKinds.h"
#include "support/RenderFixture.h"
#include "support/TempDirectory.h"

#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"

namespace {

// Runs the game's four sets of kinds on a drawing engine whose data folder is a temporary
// directory, so the money set here is not mixed with another run's saved state.
class EffectTextDraw : public RenderFixture {
protected:
    EngineOptions options() const override {
        EngineOptions options = RenderFixture::options();
        options.dataDir = data_.path();
        options.registrations = {game::registerFeedbackKinds, game::registerProgressionKinds,
                                 slicer::registerSlicerKinds, game::registerGameplayKinds};
        return options;
    }

    // Pixels near `colour` (0xRRGGBB), each channel within 40, in the band above the upgrade
    // buttons where the texts stand.
    static int pixelsOf(const FrameCapture::Picture& picture, uint32_t colour) {
        int count = 0;
        for (int y = picture.height * 5 / 100; y < picture.height * 20 / 100; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                // Dropping the lowest byte leaves 0xRRGGBB, in line with the layout of `colour`.
                uint32_t p = picture.at(x, y) >> 8;
                bool near = true;
                for (int shift : {0, 8, 16}) {
                    int a = static_cast<int>((p >> shift) & 0xff);
                    int b = static_cast<int>((colour >> shift) & 0xff);
                    // All three channels must pass. For 0x66ff66 that means red and blue from 62
                    // to 142 and green from 215 up.
                    near = near && std::abs(a - b) <= 40;
                }
                count += near;
            }
        }
        return count;
    }

    // Climbs from the object itself through its parents, so a Canvas on the object counts too;
    // running out of parents means there is none.
    static bool underACanvas(const GameObject& object) {
        for (const Transform* t = &object.transform(); t; t = t->parent()) {
            if (t->gameObject().getComponent<Canvas>())
                return true;
        }
        return false;
    }

    TempDirectory data_;
};

struct EffectCase {
    const char* name;
    int32_t money;
    const char* effect;
    uint32_t colour;
};

TEST_P(EffectTextDraw, APressShowsItsTextOnTheCanvas) {
    const EffectCase cases[] = {
        {"purchase", 1000, "Bought", 0x66ff66},
        {"refusal", 0, "Refused", 0xff664d},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine().scenes().open("marble");
        // The balance decides which text appears: 1000 pays for the upgrade, 0 does not. It is set
        // after the scene opens and before the button is clicked.
        engine().prefs().set("MONEY", c.money);
        for (int i = 0; i < 40; ++i) // past the loading screen
            draw();
        // The scene may already hold pixels of this colour, so the check below compares against
        // this count rather than against zero.
        int before = pixelsOf(draw(), c.colour);
        engine().world().find("UpgradeMarbles")->getComponent<Button>()->click();
        FrameCapture::Picture after = draw();

        GameObject* copy = nullptr;
        for (const Transform* child : engine().world().find("Canvas")->transform().children()) {
            GameObject& object = child->gameObject();
            // The template shares the name's beginning, so being active is what tells the copy
            // from it.
            if (object.name().starts_with(c.effect) && object.activeInHierarchy())
                copy = &object;
        }
        ASSERT_NE(copy, nullptr) << "an active copy of " << c.effect << " beside its template";
        EXPECT_TRUE(underACanvas(*copy));
        EXPECT_GE(pixelsOf(after, c.colour), before + 3) << "the text is drawn";
    }
}

INSTANTIATE_ON_BOTH_CONTEXTS(EffectTextDraw);

} // namespace
