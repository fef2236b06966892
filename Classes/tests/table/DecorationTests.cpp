// The shake, the table background and the ads placeholder.
#include "TableFixture.h"
#include "UXData.h"
#include "common/ActionShake.h"
#include "common/AdsBackground.h"
#include "common/BackgroundSprite.h"
#include "components/DataIds.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/render/TextureCache.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace tabletest {
namespace {

using kartoval::ActionShake;

// The lattice value computed the long way, in 64 bits cut to 32.
float latticeModel(int64_t i, int64_t j) {
    // Keeps the low 32 bits and reads them as a signed number, which gives the wrap-around of
    // 32-bit arithmetic without overflowing a signed type.
    auto wrap = [](int64_t v) {
        return static_cast<int64_t>(static_cast<int32_t>(v & 0xffffffff));
    };
    // A lattice point becomes one number, with 57 as the step between rows: (2, 1) gives 59. The
    // test's range runs from -174 to 174, so negative numbers are covered too.
    int64_t n = wrap(i + 57 * j);
    n = wrap(n ^ wrap(n << 13));
    // The square is wrapped before it is multiplied again. Each product of two wrapped values
    // stays within 2^62, so 64 bits are enough. The final mask drops the sign bit and leaves 0 to
    // 2^31 - 1.
    const int64_t mixed = wrap(n * wrap(wrap(n * n) * 60493 + 19990303) + 1376312589) & 0x7fffffff;
    // Dividing by 2^30 gives 0 to 2, so the result lies between -1 and 1. For n = 0 the mixed
    // value is 1376312589 and the result is about -0.2818.
    return 1.0f - static_cast<float>(mixed) / 1073741824.0f;
}

TEST(ShakeNoise, LatticePointsAndBilinearMidpoints) {
    for (int i = -3; i < 4; ++i) {
        for (int j = -3; j < 4; ++j) {
            EXPECT_FLOAT_EQ(ActionShake::noise(static_cast<float>(i), static_cast<float>(j)),
                            latticeModel(i, j));
        }
    }
    // The origin is checked against plain constants as well, so a mistake shared by the model and
    // the real code would still be seen here.
    EXPECT_NEAR(ActionShake::noise(0, 0), 1 - 1376312589.0 / 1073741824.0, 1e-6);
    // Halfway between two lattice points along x.
    EXPECT_NEAR(ActionShake::noise(2.5f, 1), (latticeModel(2, 1) + latticeModel(3, 1)) / 2, 1e-6);
}

// With an amplitude of 4 the strength stays at 4 up to progress 0.5 and then falls in a straight
// line: at 0.75 half of the fading time is left, so 2 remains.
TEST(ShakeNoise, FullStrengthForHalfTheShakeThenFadingToNothing) {
    EXPECT_FLOAT_EQ(ActionShake::strength(0, 4), 4);
    EXPECT_FLOAT_EQ(ActionShake::strength(0.5f, 4), 4);
    EXPECT_FLOAT_EQ(ActionShake::strength(0.75f, 4), 2);
    EXPECT_FLOAT_EQ(ActionShake::strength(1, 4), 0);
}

class ShakeTest : public TableTest {};

// A node that counts its own per-frame updates.
class Counting : public stage::Node {
public:
    // Creates the node in the engine's usual way: init first, then autorelease, so that the scene
    // it is added to becomes its owner.
    static Counting* create() {
        auto* node = new Counting();
        node->init();
        node->autorelease();
        return node;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

// Recomputes the shake frame by frame from its formula and compares positions. The node starts at
// the origin, so each expected offset is also the expected position.
TEST_F(ShakeTest, ItEndsAtRestLeavesTheNodesOwnUpdateAndLogsNothingPerFrame) {
    stage::LogCapture log;
    Counting* node = Counting::create();
    scene()->addChild(node);
    node->scheduleUpdate();
    // The same draws as the shake's, from a generator seeded alike.
    stage::seedRandom(20261227);
    // The standard generator with the shake's seed yields the same sequence, provided that one
    // number is drawn per frame on both sides. An extra draw from the shared generator would put
    // all later frames out of step.
    std::mt19937 draws(20261227);
    node->runAction(ActionShake::create(1, 6, 4));
    float largest = 0, elapsed = 0;
    for (int i = 0; i < 10; ++i) {
        frame(0.1f);
        elapsed += 0.1f;
        // Ten additions of 0.1f do not give exactly 1, so progress is capped there and the last
        // frame counts as the end.
        const float progress = std::min(1.0f, elapsed / 1.0f);
        // Scales the 32-bit draw to a start between -1000 and 1000.
        const float start = static_cast<float>(draws()) / 4294967296.0f * 2000.0f - 1000.0f;
        const float c = start + progress * 6;
        const float f = ActionShake::strength(progress, 4);
        // One draw serves both axes: x walks the noise along its first argument and y along its
        // second. At progress 0.8 the factor f is 1.6, and at the end the offset is exactly zero,
        // not merely small.
        const stage::Vec2 expected = progress >= 1
                                         ? stage::Vec2{0, 0}
                                         : stage::Vec2{(2 * ActionShake::noise(c, 0) - 1) * f,
                                                       (2 * ActionShake::noise(0, c) - 1) * f};
        EXPECT_NEAR(node->getPosition().x, expected.x, 1e-4) << "frame " << i;
        EXPECT_NEAR(node->getPosition().y, expected.y, 1e-4) << "frame " << i;
        largest = std::max(largest, std::fabs(expected.x) + std::fabs(expected.y));
    }
    // Guards against a comparison of zeros with zeros, which would pass without any shaking.
    EXPECT_GT(largest, 0) << "it moved";
    EXPECT_EQ(node->getPosition(), stage::Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const int before = node->updates;
    frame();
    // Both the action and the node need a per-frame call. Ending the shake must not unschedule the
    // one that belongs to the node.
    EXPECT_EQ(node->updates, before + 1) << "its own update still runs";
    // The message is evaluated just on failure, when the log has a first line to show.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The second shake starts while the first has moved the node. It must go back to (10, 20), not to
// the displaced spot where it found the node.
TEST_F(ShakeTest, OneShakePerNodeAndTheRestPlaceIsKept) {
    stage::Node* node = stage::Node::create();
    scene()->addChild(node);
    node->setPosition({10, 20});
    node->runAction(ActionShake::create(0.5f, 6, 4));
    frame(0.1f);
    node->runAction(ActionShake::create(0.5f, 6, 4));
    frame(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "the first gave way";
    // The second shake has used 0.1 of its 0.5 seconds, so six more frames carry it well past its
    // end.
    for (int i = 0; i < 6; ++i) {
        frame(0.1f);
    }
    EXPECT_EQ(node->getPosition(), stage::Vec2(10, 20));
    // Stopped half-way, it gives the place back as well.
    node->runAction(ActionShake::create());
    frame(0.1f);
    // The action is cut off before its last step, so the place has to be restored by the stopping
    // itself.
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), stage::Vec2(10, 20));
}

class BackgroundTest : public TableTest {};

// Two sprites listen at once, which shows that one change reaches both and not just the newest.
TEST_F(BackgroundTest, FollowsTheStoredChoiceLiveAndFallsBackToZero) {
    stored_->write(kartoval::data::Background, "2");
    auto* one = kartoval::BackgroundSprite::create(stage::ResolutionPolicy::NoBorder);
    auto* two = kartoval::BackgroundSprite::create(stage::ResolutionPolicy::NoBorder);
    scene()->addChild(one);
    scene()->addChild(two);
    // The cache hands back the same texture for the same file, so comparing pointers tells which
    // picture is shown.
    auto picture = [](unsigned index) {
        return stage::TextureCache::getInstance().addImage(
            kartoval::BackgroundSprite::pictureName(index));
    };
    EXPECT_EQ(one->getTexture(), picture(2));
    ux::set<kartoval::data::BackgroundInfo>(3u);
    EXPECT_EQ(one->getTexture(), picture(3));
    EXPECT_EQ(two->getTexture(), picture(3));
    // A change to another setting must leave the background alone.
    ux::set<kartoval::data::CardFrontStyleInfo>(1u);
    EXPECT_EQ(one->getTexture(), picture(3));
    stage::LogCapture log;
    ux::set<kartoval::data::BackgroundInfo>(17u);
    EXPECT_EQ(one->getTexture(), picture(0));
    EXPECT_TRUE(log.contains("background 17 names no picture"));
}

TEST_F(BackgroundTest, CoversTheWindowOrStretchesToIt) {
    auto* cover = kartoval::BackgroundSprite::create(stage::ResolutionPolicy::NoBorder);
    auto* stretch = kartoval::BackgroundSprite::create(stage::ResolutionPolicy::ExactFit);
    for (auto* sprite : {cover, stretch}) {
        // The picture goes in first, then the content size is overridden, and loading computes the
        // scale from that size.
        sprite->updateSprite(0);
        // A 3:2 window would fit the picture; make it 2:1 by its content.
        sprite->setContentSize({width, height * 4 / 3});
        sprite->onNodeLoaded(sprite, nullptr);
    }
    // The content is as wide as the window and 4/3 as high, so the factors are 1 and 3/4. Covering
    // takes the larger for both axes and keeps the proportions; stretching takes each axis by
    // itself.
    const float sx = 1, sy = 0.75f;
    EXPECT_FLOAT_EQ(cover->getScaleX(), std::max(sx, sy));
    EXPECT_FLOAT_EQ(cover->getScaleY(), std::max(sx, sy));
    EXPECT_FLOAT_EQ(stretch->getScaleX(), sx);
    EXPECT_FLOAT_EQ(stretch->getScaleY(), sy);
}

// At 300 x 150 the 60 x 30 background needs a factor of 5 both ways. The 100 x 50 text would fill
// the area at 3 but is expected at 2, which leaves a margin around it, and it sits in the middle.
TEST_F(BackgroundTest, TheAdsPlaceholderStretchesItsBackgroundAndFitsItsText) {
    auto* placeholder = kartoval::AdsBackground::create();
    stage::Sprite* background = stage::Sprite::create();
    background->setContentSize({60, 30});
    stage::Sprite* text = stage::Sprite::create();
    text->setContentSize({100, 50});
    placeholder->addChild(background);
    placeholder->addChild(text);
    EXPECT_TRUE(placeholder->assignMember(placeholder, "backgroundSprite", background));
    EXPECT_TRUE(placeholder->assignMember(placeholder, "textSprite", text));
    placeholder->setContentSize({300, 150});
    EXPECT_FLOAT_EQ(text->getScale(), 2);
    EXPECT_FLOAT_EQ(background->getScaleX(), 5);
    EXPECT_FLOAT_EQ(background->getScaleY(), 5);
    EXPECT_EQ(text->getPosition(), stage::Vec2(150, 75));

    stage::LogCapture log;
    auto* unbound = kartoval::AdsBackground::create();
    // A plain node is no sprite, so the binding is refused. The placeholder must then bear
    // resizing and loading with neither part bound.
    EXPECT_FALSE(unbound->assignMember(unbound, "textSprite", stage::Node::create()));
    unbound->setContentSize({10, 10});
    unbound->onNodeLoaded(unbound, nullptr);
    EXPECT_TRUE(log.contains("function:"));
}

} // namespace
} // namespace tabletest
