// The card sprite's pictures for both styles, its states and the pool.
#include "TableFixture.h"
#include "UXData.h"
#include "components/DataIds.h"
#include "stage/actions/IntervalActions.h"
#include "stage/base/Log.h"

#include <set>

namespace tabletest {
namespace {

using engine::core::Card;
using kartoval::CardSprite;
using kartoval::CardState;

// Eight cards tie a card number to its picture name. The back's index goes into its file name as
// it stands.
TEST(CardFrameNames, FacesOfBothStylesAndBacks) {
    struct Case {
        unsigned card;
        unsigned style;
        const char* frame;
    };
    // The names follow one rule. The number divided by four counts ranks up from 3, so 0 is 3 and
    // 12 is 2, and the second part is 4 minus the remainder. Card 29 gives 7 remainder 1, which is
    // rank 10 and suit 3, hence 10-3. Card 51 gives 12 remainder 3, hence 2-1. Style 0 uses the
    // big-icon prefix and style 1 the classic-icon one.
    const Case cases[] = {
        {0, 0, "big-icon-3-4.png"},      {51, 1, "classic-icon-2-1.png"},
        {29, 0, "big-icon-10-3.png"},    {46, 0, "big-icon-A-2.png"},
        {40, 1, "classic-icon-K-4.png"}, {33, 1, "classic-icon-J-3.png"},
        {47, 0, "big-icon-A-1.png"},     {1, 1, "classic-icon-3-3.png"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(CardSprite::faceFrameName(Card(each.card), each.style), each.frame) << each.card;
    }
    EXPECT_EQ(CardSprite::backFrameName(3), "card-back-3.png");
}

class CardSpriteTest : public TableTest {};

// Walks one sprite through its states and checks both the picture and the highlight child, since
// Selected shows itself by an extra child node and must take that child away again when the card
// turns over.
TEST_F(CardSpriteTest, StatesShowFaceHighlightAndBack) {
    CardSprite* sprite = CardSprite::create();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getState(), CardState::FaceDown);
    EXPECT_EQ(sprite->getFrameName(), "card-back-0.png");
    sprite->setCard(Card(46));
    sprite->setState(CardState::FaceUp);
    EXPECT_EQ(sprite->getFrameName(), "big-icon-A-2.png");
    sprite->setState(CardState::Selected);
    // The second call repeats the state on purpose: selecting a selected card must not stack
    // another highlight.
    sprite->setState(CardState::Selected);
    int highlights = 0;
    for (stage::Node* child : sprite->getChildren()) {
        // The comparison adds 1 for each child with the highlight's name, so a duplicate would
        // give 2. A lookup by name could not tell one from two.
        highlights += child->getName() == CardSprite::HighlightName;
    }
    EXPECT_EQ(highlights, 1);
    sprite->setState(CardState::FaceDown);
    EXPECT_EQ(sprite->getChildByName(CardSprite::HighlightName), nullptr);
    // Unselecting a face-down card turns it face up.
    sprite->setSelected(false);
    EXPECT_EQ(sprite->getState(), CardState::FaceUp);
}

// A sprite has two sources for its styles: the stored values, taken up when it joins the scene,
// and the change notices that reach it afterwards. The test follows the index and the picture
// separately, because a change to the side that is not showing must wait for the next turn.
TEST_F(CardSpriteTest, StoredStylesAreReadOnResumeAndFollowedLive) {
    stored_->write(kartoval::data::CardFrontStyle, "1");
    stored_->write(kartoval::data::CardBackStyle, "2");
    CardSprite* sprite = CardSprite::create();
    sprite->setCard(Card(51));
    sprite->setState(CardState::FaceUp);
    EXPECT_EQ(sprite->getFrameName(), "big-icon-2-1.png") << "init reads no stored value";
    // Joining the scene is what makes the sprite read the store. Until here it shows style 0
    // although "1" was written before it was created.
    scene()->addChild(sprite);
    EXPECT_EQ(sprite->getFrameName(), "classic-icon-2-1.png");
    // A new back while face up changes the index, not the picture.
    ux::set<kartoval::data::CardBackStyleInfo>(3u);
    EXPECT_EQ(sprite->getCardBackStyleIndex(), 3u);
    EXPECT_EQ(sprite->getFrameName(), "classic-icon-2-1.png");
    // The turn applies the back index 3 that was taken in while the face was showing. The stored 2
    // has been replaced by then.
    sprite->setState(CardState::FaceDown);
    EXPECT_EQ(sprite->getFrameName(), "card-back-3.png");
    ux::set<kartoval::data::CardFrontStyleInfo>(0u);
    // The front style went back to 0 while the card lay face down, so the new face is first seen
    // here.
    sprite->setState(CardState::FaceUp);
    EXPECT_EQ(sprite->getFrameName(), "big-icon-2-1.png");
    // Another id changes nothing.
    ux::set<kartoval::data::BackgroundInfo>(1u);
    EXPECT_EQ(sprite->getFrameName(), "big-icon-2-1.png");
}

// Numbers outside the known styles must end as index 0, not just as picture 0, or a later turn
// would ask again for a frame that does not exist. Each bad value also leaves a line in the log.
TEST_F(CardSpriteTest, StoredStylesThatNameNoPictureShowStyleZero) {
    stage::LogCapture log;
    stored_->write(kartoval::data::CardFrontStyle, "7");
    stored_->write(kartoval::data::CardBackStyle, "9");
    CardSprite* up = CardSprite::create();
    up->setCard(Card(0));
    up->setState(CardState::FaceUp);
    CardSprite* down = CardSprite::create();
    scene()->addChild(up);
    scene()->addChild(down);
    EXPECT_EQ(up->getFrameName(), "big-icon-3-4.png");
    EXPECT_EQ(up->getCardFrontStyleIndex(), 0u);
    EXPECT_EQ(down->getFrameName(), "card-back-0.png");
    EXPECT_EQ(down->getCardBackStyleIndex(), 0u);
    EXPECT_TRUE(log.contains("front style 7 names no card faces"));
    EXPECT_TRUE(log.contains("back style 9 names no card back"));
    // Writes raw text under the key, past the typed setter that takes a number. The back already
    // is picture 0, so the log line below is what proves that the text reached the sprite and was
    // turned down.
    ux::detail::set0(kartoval::data::CardBackStyle, "", "x"); // as a damaged file would
    EXPECT_EQ(down->getFrameName(), "card-back-0.png");
    EXPECT_TRUE(log.contains("is not a number"));
}

// A frame name the cache does not know must leave the sprite as it was and drawable. Creating a
// sprite from such a name gives null instead.
TEST_F(CardSpriteTest, TheEngineSurvivesAMissingFrame) {
    stage::LogCapture log;
    CardSprite* sprite = CardSprite::create();
    sprite->setCard(Card(5));
    sprite->setState(CardState::FaceUp);
    const stage::Size shown = sprite->getContentSize();
    sprite->setSpriteFrame("no-such-frame.png");
    EXPECT_EQ(sprite->getContentSize().width, shown.width);
    EXPECT_EQ(stage::Sprite::createWithSpriteFrameName("no-such-frame.png"), nullptr);
    scene()->addChild(sprite);
    frame();
    EXPECT_FALSE(log.lines().empty());
}

// Every property set here differs from its default, so a reset that skips one of them shows up in
// the checks after the sprite is taken from the pool again.
TEST_F(CardSpriteTest, APooledSpriteComesBackReset) {
    CardSprite* sprite = CardSprite::getSprite();
    sprite->setCard(Card(12));
    sprite->setSelected(true);
    sprite->setPosition({40, 50});
    sprite->setScale(2);
    sprite->setRotation(30);
    sprite->setOpacity(10);
    sprite->setColor({1, 2, 3});
    sprite->setLocalZOrder(7);
    sprite->setVisible(false);
    stage::Node* oldParent = stage::Node::create();
    scene()->addChild(oldParent);
    oldParent->addChild(sprite);
    sprite->runAction(stage::MoveTo::create(5, {300, 300}));
    // The old owner lets it go without clean-up, as the hand does.
    oldParent->removeChild(sprite, false);
    CardSprite::recycleSprite(sprite);
    // A frame passes while the sprite has no parent, so the pool itself has to keep it alive until
    // the next request.
    frame();

    CardSprite* again = CardSprite::getSprite();
    // Stops here unless it is the same object: a newly made sprite would have the default values
    // anyway and the checks below would prove nothing about the reset.
    ASSERT_EQ(again, sprite);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->getState(), CardState::FaceDown);
    EXPECT_EQ(again->getPosition(), stage::Vec2(0, 0));
    EXPECT_EQ(again->getScale(), 1);
    EXPECT_EQ(again->getRotation(), 0);
    EXPECT_EQ(again->getOpacity(), 255);
    EXPECT_EQ(again->getColor(), stage::Color3B::white());
    EXPECT_EQ(again->getLocalZOrder(), 0);
    EXPECT_EQ(again->getChildByName(CardSprite::HighlightName), nullptr);
    // The old move must not resume on the new parent.
    scene()->addChild(again);
    EXPECT_EQ(again->getNumberOfRunningActions(), 0u);
    // Long enough for a five-second move to shift the sprite visibly, had it survived the pool.
    frame(0.5f);
    EXPECT_EQ(again->getPosition(), stage::Vec2(0, 0));
}

// Two holders of one sprite would move and turn each other's card. The set's insert reports false
// for a pointer it already holds, which is how a repeat is caught.
TEST_F(CardSpriteTest, NoSpriteIsHandedOutTwice) {
    std::set<CardSprite*> seen;
    for (int i = 0; i < 52; ++i) {
        EXPECT_TRUE(seen.insert(CardSprite::getSprite()).second);
    }
    // Given back twice and still on a node: handed out once, taken off the node.
    CardSprite* sprite = CardSprite::getSprite();
    scene()->addChild(sprite);
    CardSprite::recycleSprite(sprite);
    CardSprite::recycleSprite(sprite);
    frame();
    std::set<CardSprite*> next;
    // A pool that had stored the sprite twice would hand out the same pointer again within this
    // run of requests.
    for (int i = 0; i < 53; ++i) {
        EXPECT_TRUE(next.insert(CardSprite::getSprite()).second);
    }
    EXPECT_EQ(sprite->getParent(), nullptr);
}

} // namespace
} // namespace tabletest
