// The table's parts drawn headless over the table background and looked at
// as a player would: the user's 13 cards as a fan and as a row with two
// selected, three computer seats' face-down piles with their counters, and a
// finishing picture with its rising points label. Written to
// snapshots/table-cards.png and checked at the cards' rectangles.
#include "TableFixture.h"
#include "common/BackgroundSprite.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "interfaces/game-scene/nodes/FinishingAnimation.h"
#include "interfaces/game-scene/nodes/PointsLabel.h"
#include "stage/render/Label.h"

#include <filesystem>

namespace tabletest {
namespace {

using engine::core::Card;
using engine::core::CardCollection;
using kartoval::CardSprite;
using kartoval::CardSpriteCollection;
using kartoval::CardState;
using kartoval::FinishingAnimation;

using resourcetest::meanIn;

int brightness(stage::Color4B c) {
    return c.r + c.g + c.b;
}

class TableSnapshot : public TableTest {
protected:
    CardSpriteCollection* hand(const CardCollection& cards, stage::Vec2 at, float delta) {
        CardSpriteCollection* view = CardSpriteCollection::create();
        view->setAnchorPoint({0.5f, 0.5f});
        view->setPosition(at);
        view->setMaxDelta(delta);
        scene()->addChild(view);
        view->addCollection(cards);
        view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
        return view;
    }
    CardSpriteCollection* pile(int count, stage::Vec2 at) {
        CardCollection cards;
        for (int i = 0; i < count; ++i) {
            cards.insert(Card(static_cast<unsigned>(i)));
        }
        CardSpriteCollection* view = hand(cards, at, 0.6f);
        for (CardSprite* sprite : view->getCardSprites()) {
            sprite->setState(CardState::FaceDown);
        }
        stage::Label* counter = stage::Label::createWithTTF(std::to_string(count), "", 16);
        counter->setTextColor({255, 255, 255, 255});
        counter->setPosition(at - stage::Vec2{0, 46});
        counter->setAnchorPoint({0.5f, 0.5f});
        scene()->addChild(counter, 100);
        return view;
    }
    // A point of a card in the window, given as fractions of the card.
    static stage::Rect patch(const CardSprite* sprite, float fx, float fy, float size) {
        const stage::Size card = sprite->getContentSize();
        const stage::Vec2 at = sprite->convertToWorldSpace({fx * card.width, fy * card.height});
        EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x < width && at.y < height) << "off the window";
        return {at.x - size / 2, at.y - size / 2, size, size};
    }
};

TEST_F(TableSnapshot, HandsPilesAndAFinishingPictureOverTheTable) {
    auto* background = kartoval::BackgroundSprite::create(stage::ResolutionPolicy::NoBorder);
    background->setPosition({width / 2, height / 2});
    scene()->addChild(background, -10);
    background->onNodeLoaded(background, nullptr);

    // A hand dealt to the user: one of each rank.
    CardCollection dealt;
    for (unsigned rank = 0; rank < 13; ++rank) {
        dealt.insert(Card(rank * 4 + (rank * 7 % 4)));
    }
    // A fan's cards stand on a circle of its radius above the node.
    CardSpriteCollection* fan = hand(dealt, {240, 190 - 250}, 17);
    fan->setRadius(260);
    fan->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), false);
    CardSpriteCollection* row = hand(dealt, {240, 46}, 22);
    row->setCardSelected(row->getCardSprites()[4], true);
    row->setCardSelected(row->getCardSprites()[5], true);
    CardSpriteCollection* left = pile(13, {38, 190});
    CardSpriteCollection* right = pile(9, {442, 190});
    CardSpriteCollection* top = pile(5, {120, 270});

    FinishingAnimation* finishing = FinishingAnimation::create();
    stage::Sprite* status = stage::Sprite::createWithSpriteFrameName("Thua.png");
    finishing->addChild(status);
    finishing->assignMember(finishing, "sprStatus", status);
    finishing->onNodeLoaded(finishing, nullptr);
    finishing->setPosition({360, 270});
    scene()->addChild(finishing);
    finishing->setRanking(engine::thirteen::PlayerRanking::First,
                          engine::thirteen::InstantWin::None);
    kartoval::PointsLabel* points = kartoval::PointsLabel::create();
    points->setFontSize(18);
    points->setTextColor({255, 221, 68, 255});
    points->setPoints(1234567);
    points->setPosition({360, 240});
    scene()->addChild(points, 50);
    points->runAnimation(3, 15, true);
    for (int i = 0; i < 60; ++i) {
        frame(); // one second: the label has risen 5 points
    }
    const stage::RefPtr<stage::Image> picture = stage_->draw();
    ASSERT_NE(picture, nullptr);
    const std::string folder = THIRTEEN_SNAPSHOT_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture->saveToFile(folder + "/table-cards.png"));
    const float scale = stage_->contentScale();

    // The table shows where no part lies.
    const stage::Color4B felt = meanIn(*picture, scale, {230, 110, 20, 12});
    EXPECT_GT(felt.g, felt.b) << "the table's green";
    EXPECT_LT(brightness(felt), 3 * 180);

    // Every card of the row shows paper on its uncovered left strip; the two
    // selected ones are warmed by the highlight.
    const auto& rowCards = row->getCardSprites();
    for (size_t i = 0; i < rowCards.size(); ++i) {
        const stage::Color4B paper = meanIn(*picture, scale, patch(rowCards[i], 0.12f, 0.3f, 3));
        EXPECT_GT(brightness(paper), 3 * 170) << "row card " << i;
        if (rowCards[i]->isSelected()) {
            EXPECT_LT(paper.b + 10, paper.r) << "selected row card " << i;
        } else {
            EXPECT_GT(paper.b + 12, paper.r) << "unselected row card " << i;
        }
    }
    // The fan's cards are turned and show paper near their top left corner.
    const auto& fanCards = fan->getCardSprites();
    EXPECT_LT(fanCards.front()->getRotation(), -20);
    for (size_t i = 0; i < fanCards.size(); ++i) {
        const stage::Color4B paper = meanIn(*picture, scale, patch(fanCards[i], 0.12f, 0.55f, 2));
        EXPECT_GT(brightness(paper), 3 * 170) << "fan card " << i;
    }
    // The piles show backs, not faces, beside their counters.
    for (CardSpriteCollection* seat : {left, right, top}) {
        const stage::Color4B back =
            meanIn(*picture, scale, patch(seat->getCardSprites().back(), 0.3f, 0.8f, 4));
        EXPECT_GT(back.b, back.r + 30) << "the classic blue back";
    }
    // The finishing picture and its label stand out from the table.
    const stage::Color4B banner = meanIn(*picture, scale, {350, 262, 20, 16});
    EXPECT_GT(std::abs(brightness(banner) - brightness(felt)), 60);
    const stage::Color4B label = meanIn(*picture, scale, {320, 235, 80, 20});
    EXPECT_GT(label.r, felt.r + 10) << "the yellow amount over the table";
}

} // namespace
} // namespace tabletest
