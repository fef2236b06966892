// The finishing picture and the points label, and the scene-file loaders of
// the table's parts.
#include "TableFixture.h"
#include "UXButton.h"
#include "common/AdsBackground.h"
#include "common/BackgroundSprite.h"
#include "common/MultilingualButton.h"
#include "common/MultilingualLabel.h"
#include "common/SceneFileLoader.h"
#include "common/SoundButton.h"
#include "interfaces/game-scene/GameScene.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "interfaces/game-scene/nodes/AvatarSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PlayCardContainer.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "interfaces/game-scene/nodes/RankingBoard.h"
#include "interfaces/game-scene/nodes/RankingRow.h"
#include "interfaces/game-scene/nodes/UserPlayer.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scenefile/LoaderLibrary.h"
#include "stage/scenefile/NodeLoader.h"
#include "stage/scenefile/Reader.h"
#include "stage/ui/Text.h"

namespace tabletest {
namespace {

using engine::thirteen::InstantWin;
using engine::thirteen::PlayerRanking;
using kartoval::FinishingAnimation;
using kartoval::PointsLabel;

// The text is grouped from the right, so 1234567 splits into 1, 234 and 567. Zero counts as
// positive and takes the plus sign, and 999 and 1000 stand on either side of the first dot. The
// last case is the lowest long long whose negation still fits the type.
TEST(PointsText, SignedWithDotsBetweenThousands) {
    const std::pair<long long, const char*> cases[] = {
        {1234567, "+1.234.567"},
        {-2500, "-2.500"},
        {0, "+0"},
        {999, "+999"},
        {-1, "-1"},
        {1000, "+1.000"},
        {-9223372036854775807LL, "-9.223.372.036.854.775.807"},
    };
    for (const auto& [points, text] : cases) {
        EXPECT_EQ(PointsLabel::formatPoints(points), text);
    }
}

class ResultNodesTest : public TableTest {
protected:
    // Does by hand what a scene file would: makes the node, binds its picture sprite under the
    // member name sprStatus, then reports the node as loaded. The binding has to come before
    // onNodeLoaded, which is where the node can first work on the bound sprite. The checks here
    // are EXPECT because an ASSERT returns without a value, which a function returning a pointer
    // cannot do.
    FinishingAnimation* loadedFinishing() {
        FinishingAnimation* node = FinishingAnimation::create();
        stage::Sprite* status = stage::Sprite::createWithSpriteFrameName("Thua.png");
        node->addChild(status);
        EXPECT_TRUE(node->assignMember(node, "sprStatus", status));
        node->onNodeLoaded(node, nullptr);
        scene()->addChild(node);
        return node;
    }
};

TEST_F(ResultNodesTest, EachRankingShowsItsPictureOnTheNextFrame) {
    // Both kinds of first place share one picture. Last uses the very frame the helper starts
    // with, so for that case it is the visibility checks that tell a shown result from an
    // untouched node.
    const std::pair<PlayerRanking, const char*> shown[] = {
        {PlayerRanking::First, "Thang.png"}, {PlayerRanking::FirstWithFreeze, "Thang.png"},
        {PlayerRanking::Second, "Nhi.png"},  {PlayerRanking::Third, "Ba.png"},
        {PlayerRanking::Last, "Thua.png"},   {PlayerRanking::InstantWinner, "Toitrang.png"},
        {PlayerRanking::Frozen, "Thoi.png"},
    };
    for (const auto& [ranking, picture] : shown) {
        // A new node for each ranking, so that each starts hidden and no earlier result carries
        // over.
        FinishingAnimation* node = loadedFinishing();
        stage::Sprite* status = node->getStatusSprite();
        EXPECT_FALSE(status->isVisible());
        node->setRanking(ranking, InstantWin::None);
        EXPECT_FALSE(status->isVisible()) << "shown by the node's actions";
        frame();
        EXPECT_TRUE(status->isVisible());
        const stage::SpriteFrame* expected =
            stage::SpriteFrameCache::getInstance().getSpriteFrameByName(picture);
        // Stops the test here when the sheets lack the name, since the next line dereferences the
        // frame.
        ASSERT_NE(expected, nullptr) << picture;
        // The picture is recognised by the rectangle it is cut from in its texture.
        EXPECT_EQ(status->getTextureRect(), expected->getRectInPixels()) << picture;
    }
}

TEST_F(ResultNodesTest, RankingsWithoutAPictureChangeNothing) {
    for (PlayerRanking ranking :
         {PlayerRanking::None, PlayerRanking::InstantLoser, PlayerRanking::FrozenCompensating}) {
        FinishingAnimation* node = loadedFinishing();
        // Kept as a copy, so it still holds the old rectangle if the sprite is given another one.
        const stage::Rect before = node->getStatusSprite()->getTextureRect();
        node->setRanking(ranking, InstantWin::None);
        // A picture would appear only once a frame has run, so without this step the checks below
        // would pass for any ranking.
        frame();
        EXPECT_FALSE(node->getStatusSprite()->isVisible());
        EXPECT_EQ(node->getStatusSprite()->getTextureRect(), before);
    }
    // The capture has to exist before the calls whose messages it is to hold.
    stage::LogCapture log;
    FinishingAnimation* unbound = FinishingAnimation::create();
    // A plain node is not a sprite, so the binding is refused and the node goes on without a
    // status sprite. Loading it and setting a ranking must then survive the absence and leave a
    // message in the log.
    EXPECT_FALSE(unbound->assignMember(unbound, "sprStatus", stage::Node::create()));
    unbound->onNodeLoaded(unbound, nullptr);
    unbound->setRanking(PlayerRanking::First, InstantWin::None);
    EXPECT_TRUE(log.contains("function:"));
}

// Both labels run for 3 seconds and rise by 15, and differ only in the fading flag. The clock is
// virtual, so the frame counts below fix the exact moment of each check.
TEST_F(ResultNodesTest, AFadingLabelIsGoneAfterItsTimeAndAStillOneStaysRisen) {
    PointsLabel* fading = PointsLabel::create();
    PointsLabel* still = PointsLabel::create();
    scene()->addChild(fading);
    scene()->addChild(still);
    still->setPosition({100, 100});
    fading->setPoints(-2500);
    EXPECT_EQ(fading->getString(), "-2.500");
    fading->runAnimation(3, 15, true);
    still->runAnimation(3, 15, false);
    // Holds a reference of its own, because the label leaves the scene at the end of its animation
    // and is still asked for its parent afterwards.
    stage::RefPtr<PointsLabel> watched(fading);
    for (int i = 0; i < 120; ++i) {
        frame(); // 2 s
    }
    // 70% of 3 s is 2.1 s, and 120 frames of 1/60 s make 2 s, just before the fading starts.
    EXPECT_EQ(fading->getOpacity(), 255) << "opaque for 70% of the time";
    // 181 frames in all make about 3.02 s, one frame past the end, so rounding in the summed steps
    // cannot leave the animation unfinished.
    for (int i = 0; i < 61; ++i) {
        frame();
    }
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_EQ(still->getParent(), scene());
    // It started at y 100 and rose by 15. The tolerance covers the float steps of the movement.
    EXPECT_NEAR(still->getPosition().y, 115, 1e-3);
    EXPECT_EQ(still->getOpacity(), 255);
}

TEST_F(ResultNodesTest, AClonedLabelIsAPointsLabel) {
    PointsLabel* label = PointsLabel::create();
    label->setPoints(1234567);
    // The cast gives null if the clone is made as a plain base-class node, even when its text is
    // right.
    auto* copy = dynamic_cast<PointsLabel*>(label->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getString(), "+1.234.567");
}

// Every node class of the table's parts makes its scene-file loader.
TEST(TableLoaders, EachClassHasOne) {
    // Only the loaders are made here, not their nodes, so this test needs neither the fixture's
    // stage nor its sprite sheets.
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::CardSprite>::loader(), nullptr);
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::CardSpriteCollection>::loader(), nullptr);
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::FinishingAnimation>::loader(), nullptr);
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::PointsLabel>::loader(), nullptr);
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::BackgroundSprite>::loader(
                  stage::ResolutionPolicy::NoBorder),
              nullptr);
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::AdsBackground>::loader(), nullptr);
    EXPECT_NE(kartoval::SceneFileLoader<kartoval::SoundButton>::loader(), nullptr);
    // The loaders are autoreleased and no frame runs here to drain the pool.
    stage::AutoreleasePool::getInstance().clear();
}

// The table's library holds a loader for every class name its scene files
// may use, and each makes a node of its class (the scene and its panel, which
// install a controller when made, are only looked up).
TEST_F(ResultNodesTest, TheTablesLibraryHoldsEveryLoaderItsFilesMayName) {
    using engine::thirteen::PointMode;
    // The point mode given here must reach the user's seat, which is checked further down on the
    // node that its loader makes.
    stage::RefPtr<stage::scenefile::LoaderLibrary> library(
        kartoval::GameScene::createLoaderLibrary(PointMode::CountCard));
    // The reader gets a plain pointer to the library. Being declared later, it is destroyed first,
    // so the library outlives it.
    stage::scenefile::Reader reader(library.get());
    // An unknown name gives null, and so does a dynamic_cast of null. Each check below therefore
    // fails both for a missing loader and for one that makes a node of another class.
    const auto made = [&](const char* name) -> stage::Node* {
        stage::scenefile::NodeLoader* loader = library->getLoader(name);
        return loader ? loader->createNode(nullptr, reader) : nullptr;
    };
    // Gives -1 when the name has no loader or makes something other than an AiPlayer, a value that
    // matches none of the expected seats 0 to 3.
    const auto seat = [&](const char* name) {
        auto* player = dynamic_cast<kartoval::AiPlayer*>(made(name));
        return player ? static_cast<int>(player->getPlayerIndex()) : -1;
    };
    for (const char* name : {"GameScene", "ControlPanel"}) {
        EXPECT_NE(library->getLoader(name), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<stage::ui::Button*>(made("Button")), nullptr);
    EXPECT_NE(dynamic_cast<stage::ui::Text*>(made("Text")), nullptr);
    EXPECT_NE(dynamic_cast<stage::ui::Widget*>(made("Widget")), nullptr);
    EXPECT_NE(dynamic_cast<ux::detail::ButtonEx*>(made("ButtonEx")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::MultilingualLabel*>(made("MultilingualLabel")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::MultilingualButton*>(made("MultilingualButton")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::BackgroundSprite*>(made("BackgroundSprite")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::AdsBackground*>(made("AdsBackground")), nullptr);
    auto* user = dynamic_cast<kartoval::UserPlayer*>(made("UserPlayer"));
    // Ends the test before the null pointer would be used on the next line.
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->getPointMode(), PointMode::CountCard);
    EXPECT_NE(dynamic_cast<kartoval::PlayCardContainer*>(made("PlayCardContainer")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::CardSprite*>(made("CardSprite")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::CardSpriteCollection*>(made("CardSpriteCollection")), nullptr);
    // Seats count counter-clockwise from the bottom. The four names share one class, so the index
    // is what tells their loaders apart.
    EXPECT_EQ(seat("BottomPlayer"), 0);
    EXPECT_EQ(seat("RightPlayer"), 1);
    EXPECT_EQ(seat("TopPlayer"), 2);
    EXPECT_EQ(seat("LeftPlayer"), 3);
    EXPECT_NE(dynamic_cast<kartoval::RankingBoard*>(made("RankingBoard")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::RankingRow*>(made("RankingRow")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::PointsLabel*>(made("PointsLabel")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::FinishingAnimation*>(made("FinishingAnimation")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::AvatarSprite*>(made("AvatarSprite")), nullptr);
    EXPECT_NE(dynamic_cast<kartoval::SoundButton*>(made("SoundButton")), nullptr);
}

} // namespace
} // namespace tabletest
