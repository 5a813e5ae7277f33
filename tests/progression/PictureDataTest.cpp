/*
 * Checks the picture data of the level against the index kept in the preferences under "PICTUREX".
 * Tests change that index directly and then read the accessors, which follow it on each call,
 * whereas the ground's colour is set in the first frame and stays.
 */
#include "progression/PictureData.h"
#include "progression/LevelFixture.h"

#include "platform/render/MeshRenderer.h"

using namespace game;

namespace {

const Rgba red{1, 0, 0, 1};
const Rgba green{0, 1, 0, 1};
const Rgba blue{0, 0, 1, 1};

class PictureDataTest : public LevelFixture {
protected:
    // Valid only once the level scene is open, since the instance is dereferenced without a check.
    PictureData& pictures() { return *PictureData::instance; }
    Rgba groundColor() { return get<MeshRenderer>("Ground").material()->color(); }
};

} // namespace

TEST_F(PictureDataTest, TheGroundTakesTheCurrentPicturesColourOnTheFirstFrame) {
    engine().scenes().open(0);
    // Set after opening but before the first step, so a blue ground shows that the index is read
    // in the first frame and not on loading.
    prefs().set("PICTUREX", 2);
    step();
    EXPECT_EQ(groundColor(), blue);
    EXPECT_EQ(get<MeshRenderer>("Ground").sharedMaterial()->color(), blue)
        << "slot 0 now holds the renderer's own copy";
}

TEST_F(PictureDataTest, EveryAccessorReadsTheStoredIndexAtTheMomentOfTheCall) {
    openLevel();
    EXPECT_EQ(groundColor(), red);
    struct Case {
        int index;
        float balls;
        Rgba level;
        Rgba pipe;
        Rgba gradient;
    };
    // The level starts at index 0, so the cases run 1, 2, 0 and every one of them changes the
    // stored index.
    const Case cases[] = {{1, 20, green, {0, 0.1f, 0, 1}, green},
                          {2, 30, blue, {0, 0, 0.1f, 1}, blue},
                          {0, 10, red, {0.1f, 0, 0, 1}, red}};
    for (const Case& c : cases) {
        prefs().set("PICTUREX", c.index);
        EXPECT_EQ(pictures().getCurrentIndex(), c.index);
        EXPECT_EQ(pictures().ReturnBallsToWin(), c.balls);
        EXPECT_EQ(pictures().ReturnLevelColor(), c.level);
        EXPECT_EQ(pictures().ReturnPipeColor(), c.pipe);
        EXPECT_EQ(pictures().ReturnGradient().evaluate(0.5f), c.gradient);
        EXPECT_EQ(pictures().ReturnCurrentPicture()->name(), "picture" + std::to_string(c.index));
    }
    EXPECT_EQ(pictures().ReturnTotalPictures(), 3);
    EXPECT_EQ(groundColor(), red) << "the ground keeps the colour of its first frame";
}

TEST_F(PictureDataTest, AStoredIndexOutsideThePicturesWrapsAroundThem) {
    openLevel();
    // With three pictures, 4 wraps to 1 and -1 to 2. The negative case needs care, because -1 % 3
    // is -1 in C++.
    prefs().set("PICTUREX", 4);
    EXPECT_EQ(pictures().ReturnBallsToWin(), 20);
    prefs().set("PICTUREX", -1);
    EXPECT_EQ(pictures().ReturnLevelColor(), blue);
}
