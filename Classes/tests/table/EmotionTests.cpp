/*
 * Checks the emotion registry, the random choice of an emotion by its point, and the pictures
 * shown over a seat. The registry tests need no drawing; the display tests put plain coloured
 * frames into the shared frame cache under the emotions' own names, show them over a node and read
 * pixels back from the drawn image. Time is counted in frames, sixty to the second, with a small
 * margin on both sides of each deadline. The shared frame cache is emptied after each display
 * test, so that its pictures do not leak into the next one.
 */
#include "adapter/SeatFixture.h"
#include "common/Emotion.h"
#include "common/EmotionUtils.h"
#include "components/DataIds.h"
#include "render/SceneFixture.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using kartoval::Emotion;
using kartoval::EmotionUtils;
namespace emotions = kartoval::emotions;

// One expected registry entry. Its place in the table is the expected id, so the order of the rows
// matters.
struct BuiltIn {
    // Compared by address: the registry must return the very object that the named constant points
    // to.
    const Emotion* emotion;
    const char* picture;
    int point;
};

TEST(Emotions, TheNineteenBuiltInEmotionsInRegistryOrder) {
    const BuiltIn builtIns[] = {
        {emotions::Ahhh, "ahhh.png", -1},
        {emotions::Angry, "angry.png", -2},
        {emotions::ChongMat, "chongmat.png", -1},
        {emotions::Cry, "cry.png", -1},
        {emotions::Cry_2, "cry-2.png", 1},
        {emotions::Cry_3, "cry-3.png", 0},
        {emotions::GG, "gg.png", -1},
        {emotions::Hehe, "hehe.png", 2},
        {emotions::Hehe_2, "hehe-2.png", 2},
        {emotions::Hehe_3, "hehe-3.png", 2},
        {emotions::Killyou, "killyou.png", -2},
        {emotions::Killyou_2, "killyou-2.png", -1},
        {emotions::Oops, "oops.png", 0},
        {emotions::Pokerface, "pokerface.png", 0},
        {emotions::Pudency, "pudency.png", 1},
        {emotions::Sad, "sad.png", -1},
        {emotions::Sleepy, "sleepy.png", 0},
        {emotions::Stick, "stick.png", -1},
        {emotions::Sweat, "sweat.png", -1},
    };
    // Stops on a wrong count, because the loop below dereferences the entries and relies on all
    // nineteen being there.
    ASSERT_EQ(emotions::getEmotionCount(), 19u);
    for (unsigned int id = 0; id < 19; ++id) {
        SCOPED_TRACE(builtIns[id].picture);
        EXPECT_EQ(builtIns[id].emotion, emotions::getEmotion(id));
        EXPECT_EQ(builtIns[id].emotion->getId(), id);
        EXPECT_EQ(builtIns[id].emotion->getTextureName(), builtIns[id].picture);
        EXPECT_EQ(builtIns[id].emotion->getEmotionPoint(), builtIns[id].point);
    }
    // Ids start at 0, so 19 is the first one past the end and gives null, not the last emotion.
    EXPECT_EQ(emotions::getEmotion(19), nullptr);
}

// The ids drawn for a point over many draws, with their counts.
std::map<unsigned int, int> draws(signed char point, int count) {
    std::map<unsigned int, int> drawn;
    for (int i = 0; i < count; ++i) {
        // A new id starts at zero in the map and is then counted up. The result is used without a
        // null check, so the point asked for must yield an emotion.
        ++drawn[emotions::getRandomEmotion(point)->getId()];
    }
    return drawn;
}

// Drops the counts, so that a test can compare which ids came up without caring how often.
std::set<unsigned int> ids(const std::map<unsigned int, int>& drawn) {
    std::set<unsigned int> result;
    for (const auto& [id, count] : drawn) {
        result.insert(id);
    }
    return result;
}

TEST(Emotions, ARandomEmotionHasTheClampedPointAndEveryCandidateComesUp) {
    // A fixed seed makes the draws the same on each run, so a pass or failure can be repeated.
    stage::seedRandom(17);
    // 5 lies above the highest point and is clamped to 2, so it draws from the same three emotions
    // as 2 does. In the same way -9 becomes -2 and gives ids 1 and 10.
    EXPECT_EQ(ids(draws(5, 300)), (std::set<unsigned int>{7, 8, 9}));
    EXPECT_EQ(ids(draws(2, 300)), (std::set<unsigned int>{7, 8, 9}));
    EXPECT_EQ(ids(draws(-9, 300)), (std::set<unsigned int>{1, 10}));
    EXPECT_EQ(ids(draws(0, 300)), (std::set<unsigned int>{5, 12, 13, 16}));
    // Eight emotions share this point, so more draws are taken to make sure that each comes up at
    // least once.
    EXPECT_EQ(ids(draws(-1, 800)), (std::set<unsigned int>{0, 2, 3, 6, 11, 15, 17, 18}));
    // Point 1: ids 4 and 14, each about half of the time.
    const auto ones = draws(1, 4000);
    // Must hold before the next line, since looking up a missing id with at() throws.
    ASSERT_EQ(ids(ones), (std::set<unsigned int>{4, 14}));
    // For 4000 even draws the standard deviation is about 32, so a margin of 200 accepts normal
    // scatter but not a lopsided choice.
    EXPECT_NEAR(ones.at(4), 2000, 200);
}

// Emotion pictures over a node of the drawn scene, one pixel per point.
class EmotionDisplay : public stagetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone. Without this check
        // the lines below would go on with a scene that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        // Two emotions get a picture here. The others have none, which the test of a missing
        // picture relies on.
        for (const Emotion* emotion : {emotions::Hehe, emotions::Sad}) {
            const stage::Color4B colour = emotion == emotions::Hehe ? red : green;
            stage::SpriteFrameCache::getInstance().addSpriteFrame(
                stage::SpriteFrame::create(solidTexture(20, 20, colour), {0, 0, 20, 20}),
                emotion->getTextureName());
        }
        seat = stage::Node::create();
        seat->setPosition({100, 100});
        scene->addChild(seat.get());
        director().runFrame(0); // the scene runs from here on
    }
    // Lets go of the node and the cached frames, with their textures, before the base class takes
    // the stage down.
    void TearDown() override {
        seat = nullptr;
        stage::SpriteFrameCache::getInstance().removeSpriteFrames();
        SceneTest::TearDown();
    }

    // Compares the colour channels and ignores alpha.
    static bool isColour(stage::Color4B pixel, stage::Color4B colour) {
        return pixel.r == colour.r && pixel.g == colour.g && pixel.b == colour.b;
    }

    const stage::Color4B red{255, 0, 0, 255};
    const stage::Color4B green{0, 255, 0, 255};
    // An owning reference, so the node stays valid for the test whatever the scene does with it.
    stage::RefPtr<stage::Node> seat;
};

// The seat stands at (100, 100) and the offset is (30, 40), so the picture is looked for at (130,
// 140). The seat's own position must stay free of it.
TEST_F(EmotionDisplay, APictureShowsAtItsPositionForItsTimeThenGoes) {
    stage::Sprite* shown =
        EmotionUtils::showEmotionSprite(*emotions::Hehe, seat.get(), {30, 40}, 1.0f);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getParent(), seat.get());
    auto image = frame();
    EXPECT_TRUE(isColour(at(*image, 130, 140), red));
    EXPECT_FALSE(isColour(at(*image, 100, 100), red)) << "the position is honoured";
    // With the first frame that makes 51, or 0.85 of the one second. The next twelve bring it to
    // 63 and past the end.
    image = frame(50);
    EXPECT_TRUE(isColour(at(*image, 130, 140), red));
    image = frame(12);
    EXPECT_FALSE(isColour(at(*image, 130, 140), red));
    EXPECT_TRUE(seat->getChildren().empty());
}

TEST_F(EmotionDisplay, StoppingTheNodesActionsDoesNotKeepThePictureForEver) {
    EmotionUtils::showEmotionSprite(*emotions::Hehe, seat.get(), {0, 0}, 0.5f);
    frame();
    // A seat's actions are stopped for reasons of its own, so the removal of the picture must not
    // depend on them. The 41 frames in all exceed the 30 of half a second.
    seat->stopAllActions();
    frame(40);
    EXPECT_TRUE(seat->getChildren().empty());
}

// The second picture is shifted by 40, twice the width of a picture, so the two do not overlap and
// each can be read at its own pixel.
TEST_F(EmotionDisplay, TwoEmotionsInARowAreBothShownAndEachGoesAfterItsOwnTime) {
    EmotionUtils::showEmotionSprite(*emotions::Hehe, seat.get(), {0, 0}, 1.0f);
    EmotionUtils::showEmotionSprite(*emotions::Sad, seat.get(), {40, 0}, 2.0f);
    auto image = frame();
    EXPECT_TRUE(isColour(at(*image, 100, 100), red));
    EXPECT_TRUE(isColour(at(*image, 140, 100), green));
    // After 62 frames the first picture's second is over, while the other has almost one left. At
    // 122 frames its two seconds have passed as well.
    image = frame(61);
    EXPECT_FALSE(isColour(at(*image, 100, 100), red));
    EXPECT_TRUE(isColour(at(*image, 140, 100), green));
    image = frame(60);
    EXPECT_FALSE(isColour(at(*image, 140, 100), green));
}

// Both failures return null and leave a log line instead of stopping the game. The first names the
// picture that was not found and adds no child to the seat.
TEST_F(EmotionDisplay, AMissingPictureOrNodeShowsNothingAndSaysSo) {
    stage::LogCapture log;
    EXPECT_EQ(EmotionUtils::showEmotionSprite(*emotions::Angry, seat.get(), {0, 0}, 1.0f), nullptr);
    EXPECT_TRUE(seat->getChildren().empty());
    EXPECT_TRUE(log.contains("angry.png"));
    EXPECT_EQ(EmotionUtils::showEmotionSprite(*emotions::Hehe, nullptr, {0, 0}, 1.0f), nullptr);
    EXPECT_TRUE(log.contains("no node"));
}

TEST_F(EmotionDisplay, ASeatShowsTheEmotionOfItsChangeOverItsContainerForThreeSeconds) {
    // Declared before the seat, so it is destroyed after it and stays there for the seat's whole
    // life.
    gametest::MemoryValues values;
    values.put(kartoval::data::ChosenTable, "0");
    stage::RefPtr<gametest::TestSeat> player =
        gametest::TestSeat::create(1, engine::thirteen::PointMode::CountCard);
    player->setPosition({200, 200});
    scene->addChild(player.get());
    // The choice for point 2 falls on any of ids 7 to 9. The set-up supplied a picture for the
    // first, so the other two are needed to make each outcome showable.
    for (const Emotion* emotion : {emotions::Hehe_2, emotions::Hehe_3}) {
        stage::SpriteFrameCache::getInstance().addSpriteFrame(
            stage::SpriteFrame::create(solidTexture(20, 20, red), {0, 0, 20, 20}),
            emotion->getTextureName());
    }
    player->showEmotion(2); // what a points change of +2 shows; ids 7 to 9
    // Stops here if nothing is shown, because the next line takes the first child.
    ASSERT_EQ(player->getEmotionContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(player->getEmotionContainer()->getChildren()[0]->getPosition().x, 0);
    // Three seconds are 180 frames: the picture is still there after 179 and gone after 181.
    frame(179);
    EXPECT_EQ(player->getEmotionContainer()->getChildrenCount(), 1u);
    frame(2);
    EXPECT_EQ(player->getEmotionContainer()->getChildrenCount(), 0u);
}

// The shipped pictures of three moods over three seats, for people to look at.
TEST_F(EmotionDisplay, SnapshotOfShippedEmotions) {
    stage::SpriteFrameCache::getInstance().removeSpriteFrames();
    // Built from this source file's path, so the sheet is looked for beside the sources and not in
    // the working folder.
    const auto sheet = std::filesystem::path(__FILE__).parent_path() /
                       "../../../resources/Resources-main/iphone/pack-1.plist";
    ASSERT_TRUE(stage::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheet.string()));
    const Emotion* shown[] = {emotions::Angry, emotions::Pokerface, emotions::Hehe};
    for (int i = 0; i < 3; ++i) {
        stage::Node* place = stage::Node::create();
        // The places are 120 apart, at x = 120, 240 and 360, and the pixel checks below use the
        // same formula.
        place->setPosition({120.0f + 120.0f * i, 160});
        scene->addChild(place);
        ASSERT_NE(EmotionUtils::showEmotionSprite(*shown[i], place, {0, 0}, 3.0f), nullptr);
    }
    auto image = frame();
    for (int i = 0; i < 3; ++i) {
        // Asks just that something other than plain black was drawn at each place. How the
        // pictures look is left to the viewer, and the saved image is not compared with anything.
        EXPECT_NE(at(*image, 120.0f + 120.0f * i, 160).a, 0);
        EXPECT_FALSE(isColour(at(*image, 120.0f + 120.0f * i, 160), {0, 0, 0, 255}));
    }
    // Uses the folder named in the environment when there is one, and otherwise the test
    // framework's temporary folder.
    const char* folder = std::getenv("THIRTEEN_SNAPSHOT_DIR");
    const auto out = std::filesystem::path(folder ? folder : ::testing::TempDir()) / "emotions.png";
    image->saveToFile(out.string());
}

} // namespace
