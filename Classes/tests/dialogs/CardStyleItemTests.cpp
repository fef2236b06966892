// The card-style shop item read from its shipped scene file: the samples
// take the frames it was made with, the badge follows its flag, the action
// button clicks and calls every callback in order; drawn headless for a
// look ($THIRTEEN_SNAPSHOT_DIR/dialogs/card-style-item.png).

#include "MenusFixture.h"
#include "interfaces/settings-scene/CardStyleItem.h"
#include "stage/render/Sprite.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/ui/Button.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kartoval::CardStyleItem;
using resourcetest::meanIn;
using Strings = std::vector<std::string>;

// A sprite hands out a new frame of what it shows: compare texture and rectangle.
bool shows(const stage::Sprite* sprite, const std::string& name) {
    const stage::SpriteFrame* frame =
        stage::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    const stage::RefPtr<stage::SpriteFrame> shown(sprite ? sprite->getSpriteFrame() : nullptr);
    return frame && shown && shown->getTexture() == frame->getTexture() &&
           shown->getRectInPixels() == frame->getRectInPixels();
}

class CardStyleItemTest : public gametest::DialogsTest {};

TEST_F(CardStyleItemTest, TheSamplesAndTheBadgeFollowItsArguments) {
    for (const bool badge : {true, false}) {
        stage::RefPtr<CardStyleItem> item(CardStyleItem::createNode(
            "classic", "classic-icon", "card-back-2.png", "card-back-3.png", badge));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getItemName(), "classic");
        EXPECT_EQ(item->getFrontFrame(), "classic-icon-K-1.png");
        EXPECT_TRUE(shows(item->getFrontCard(), "classic-icon-K-1.png"));
        EXPECT_TRUE(shows(item->getBackCard(0), "card-back-2.png"));
        EXPECT_TRUE(shows(item->getBackCard(1), "card-back-3.png"));
        ASSERT_NE(item->getNoAdBadge(), nullptr);
        EXPECT_EQ(item->getNoAdBadge()->isVisible(), badge);
        ASSERT_NE(item->getActionButton(), nullptr);
    }
}

TEST_F(CardStyleItemTest, TheActionButtonClicksThenCallsEveryCallbackInOrder) {
    stage::RefPtr<CardStyleItem> item(
        CardStyleItem::createNode("big", "big-icon", "card-back-0.png", "card-back-1.png", false));
    ASSERT_TRUE(item);
    Strings calls;
    item->addActionCallback([&](CardStyleItem* which) {
        calls.push_back("first " + which->getItemName());
        // Added during the walk: heard from the next press.
        which->addActionCallback([&](CardStyleItem*) { calls.push_back("late"); });
    });
    item->addActionCallback([&](CardStyleItem*) { calls.push_back("second"); });
    item->addActionCallback(nullptr);
    gametest::click(item->getActionButton());
    EXPECT_EQ(calls, (Strings{"first big", "second"}));
    EXPECT_EQ(playedEffects(), Strings{"button_click.mp3"});
}

TEST_F(CardStyleItemTest, AMissingFrameKeepsTheFilesSample) {
    stage::RefPtr<CardStyleItem> item(CardStyleItem::createNode(
        "odd", "no-such-style", "card-back-9.png", "card-back-1.png", true));
    ASSERT_TRUE(item);
    EXPECT_TRUE(shows(item->getFrontCard(), "big-icon-K-1.png"));
    EXPECT_TRUE(shows(item->getBackCard(0), "card-back-0.png"));
    EXPECT_TRUE(shows(item->getBackCard(1), "card-back-1.png"));
}

TEST_F(CardStyleItemTest, Drawn) {
    stage::RefPtr<CardStyleItem> item(CardStyleItem::createNode(
        "classic", "classic-icon", "card-back-2.png", "card-back-3.png", true));
    ASSERT_TRUE(item);
    item->setPosition({240, 160});
    stage->scene()->addChild(item.get());
    const auto frame = stage->draw();
    ASSERT_TRUE(frame);
    const std::filesystem::path folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "dialogs";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(frame->saveToFile((folder / "card-style-item.png").string()));
    // The face is paper white; the green back is green.
    const stage::Rect face = {240 - 105 + 40 - 10, 160 - 55 + 60 - 10, 20, 8};
    const stage::Color4B paper = meanIn(*frame, 1, face);
    EXPECT_GT(paper.r, 200);
    const stage::Color4B back =
        meanIn(*frame, 1, {240 - 105 + 100 - 10, 160 - 55 + 60 - 20, 20, 10});
    EXPECT_GT(back.g, back.r + 30);
}

} // namespace
