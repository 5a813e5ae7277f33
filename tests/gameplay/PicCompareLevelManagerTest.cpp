/*
 * Lets three hanging pieces fall in a small scene and checks when they start, which one decides
 * the outcome and which picture the win panel then shows. Piece i belongs to entry i of the
 * manager's sprites, so comparing sprite pointers tells which piece won. Tests that move a piece
 * open the scene without a frame, so that the new position is in place before anything runs.
 */
#include "gameplay/compare/PicCompareLevelManager.h"
#include "gameplay/GameplayFixture.h"

#include "platform/scene/Assets.h"

using namespace game;

namespace {

// Three pieces hang at Y 5 (X -2, 0, 2); the winning height is 0.
class PicCompareLevelManagerTest : public GameplayFixture {
protected:
    PicCompareLevelManager& manager() { return get<PicCompareLevelManager>("CompareLevel"); }
    Transform& piece(int i) { return object("Piece" + std::to_string(i)).transform(); }
    Sprite* shown() { return get<Image>("WinPicture").sprite.get(); }
    Sprite* picture(int i) { return manager().sprites[static_cast<size_t>(i)].get(); }
    bool panelShown() { return object("WinPanel").activeSelf(); }
};

TEST_F(PicCompareLevelManagerTest, ThePiecesHangForASecondThenFall) {
    open("compare");
    // The two readings, at 0.95 s and 1.1 s, lie on either side of the one second of hanging.
    simulate(0.95f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(piece(i).position().y, 5.0f) << i;
    simulate(0.15f);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(piece(i).position().y, 5.0f) << i;
    EXPECT_FALSE(panelShown());
}

TEST_F(PicCompareLevelManagerTest, TheOpeningTextShrinksFromFourSecondsToFourPointThree) {
    open("compare");
    Transform& text = object("StartingText").transform();
    simulate(3.95f);
    EXPECT_EQ(text.localScale(), Vec3(1.0f));
    // The readings fall at 3.95 s, 4.15 s and 4.32 s: before, inside and after the 0.3 s of
    // shrinking.
    simulate(0.2f);
    EXPECT_GT(text.localScale().x, 0.0f);
    EXPECT_LT(text.localScale().x, 1.0f);
    simulate(0.17f);
    EXPECT_EQ(text.localScale(), Vec3(0.0f));
    EXPECT_TRUE(text.gameObject().activeSelf());
}

TEST_F(PicCompareLevelManagerTest, TheFirstPieceToReachTheHeightShowsItsPicture) {
    engine().scenes().open("compare");
    piece(2).setPosition({2, 3, 0});
    simulate(3.0f);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(shown(), picture(2));
    EXPECT_TRUE(manager().hasWon);
}

TEST_F(PicCompareLevelManagerTest, APiecePlacedBelowTheHeightWinsOnTheFirstFrame) {
    engine().scenes().open("compare");
    piece(1).setPosition({0, -1, 0});
    step();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(shown(), picture(1));
    EXPECT_EQ(piece(0).position().y, 5.0f) << "nothing fell yet";
}

TEST_F(PicCompareLevelManagerTest, OfPiecesCrossingInOneFrameTheEarliestInTheListWins) {
    engine().scenes().open("compare");
    // Piece 2 sits a hair lower, so it is lower in the frame they cross together.
    piece(2).setPosition({2, 4.999f, 0});
    float before = 5.0f;
    while (!panelShown()) {
        // Keeps piece 0's height from the frame before the deciding one; a value above 0 proves
        // that it had not crossed earlier.
        before = piece(0).position().y;
        step();
        ASSERT_LT(engine().world().time().time(), 5.0);
    }
    EXPECT_GT(before, 0.0f);
    EXPECT_LE(piece(2).position().y, 0.0f);
    EXPECT_LE(piece(0).position().y, 0.0f) << "both crossed in the deciding frame";
    EXPECT_EQ(shown(), picture(0));
}

TEST_F(PicCompareLevelManagerTest, AfterTheOutcomeThePiecesFallOnAndNothingElseChanges) {
    engine().scenes().open("compare");
    piece(1).setPosition({0, 2, 0});
    simulate(2.0f);
    ASSERT_EQ(shown(), picture(1));
    float y = piece(0).position().y;
    // The extra second takes piece 0 past the height too, so an unchanged picture shows that the
    // first outcome stands.
    simulate(1.0f);
    EXPECT_LT(piece(0).position().y, y);
    EXPECT_LT(piece(0).position().y, 0.0f) << "piece 0 crossed the height too";
    EXPECT_EQ(shown(), picture(1));
    EXPECT_TRUE(panelShown());
}

} // namespace
