/*
 * Checks how marbles on the track get their looks: a random colour and material from their own
 * lists, the authored looks when both switches are off, or a colour set by a direct call. The
 * colour is read back from the renderer's property block and the material from its shared
 * material, so the tests see what would be drawn.
 */
#include "gameplay/marble/TheBall.h"
#include "gameplay/GameplayFixture.h"

#include <algorithm>
#include <set>

using namespace game;

namespace {

class TheBallTest : public GameplayFixture {
protected:
    /// Opens the track with the three marbles the limit allows and lets them start.
    void openThree() {
        // The marble count is stored after the scene opens but before the first step, so it is in
        // place when the marbles get their first frame.
        engine().scenes().open("track");
        prefs().set("MARBLECOUNT", 3);
        step();
        step();
    }
    static std::string marble(int i) { return "Marble" + std::to_string(i); }
    // Empty both when slot 0 has no property block and when the block holds no _Color.
    std::optional<Rgba> color(int i) {
        const MaterialPropertyBlock* block = get<MeshRenderer>(marble(i)).findPropertyBlock(0);
        return block ? block->getColor("_Color") : std::nullopt;
    }
};

TEST_F(TheBallTest, EachMarblePicksAColourAndAMaterialFromItsLists) {
    std::set<std::vector<float>> colours;
    std::set<size_t> materials;
    // Eight seeds with three marbles give 24 picks, enough for the sets to collect each of the 3
    // colours and 2 materials. Fixed seeds keep the result repeatable, and each is set before the
    // marbles start, since they draw their picks after that.
    for (uint32_t seed = 0; seed < 8; ++seed) {
        restartEngine();
        engine().world().random().seed(seed);
        openThree();
        const TheBall& ball = get<TheBall>(marble(0));
        for (int i = 0; i < 3; ++i) {
            std::optional<Rgba> picked = color(i);
            ASSERT_TRUE(picked);
            EXPECT_NE(std::find(ball.colors.begin(), ball.colors.end(), *picked),
                      ball.colors.end());
            Material* material = get<MeshRenderer>(marble(i)).sharedMaterial();
            auto chosen = std::find(ball.mats.begin(), ball.mats.end(), Ref<Material>(material));
            ASSERT_NE(chosen, ball.mats.end());
            colours.insert({picked->r, picked->g, picked->b});
            materials.insert(static_cast<size_t>(chosen - ball.mats.begin()));
        }
    }
    EXPECT_EQ(colours.size(), 3u) << "every colour comes up";
    EXPECT_EQ(materials.size(), 2u) << "every material comes up";
}

TEST_F(TheBallTest, WithItsSwitchesOffAMarbleKeepsItsLooks) {
    engine().scenes().open("track");
    auto& ball = get<TheBall>(marble(0));
    // Switched off between opening and the first step, before the marble has had a frame in which
    // to pick.
    ball.canChangeColor = false;
    ball.canChangeRandomMat = false;
    Material* authored = get<MeshRenderer>(marble(0)).sharedMaterial();
    step();
    step();
    const auto& authoredColors = get<MaterialPropertyBlockSetting>(marble(0)).propertyColors;
    EXPECT_EQ(color(0), authoredColors.at(0)) << "the authored override, not a picked one";
    EXPECT_EQ(get<MeshRenderer>(marble(0)).sharedMaterial(), authored);
}

TEST_F(TheBallTest, SetNewColorSetsTheFirstOverride) {
    openThree();
    get<TheBall>(marble(1)).setNewColor({0.25f, 0.5f, 0.75f, 1});
    EXPECT_EQ(color(1), (Rgba{0.25f, 0.5f, 0.75f, 1}));
}

} // namespace
