// The collection view: rows and fans, the pool across deals, the three sort
// orders and selection by tap and drag with synthetic touches.
#include "TableFixture.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"

#include <cmath>
#include <initializer_list>

namespace tabletest {
namespace {

using engine::core::Card;
using engine::core::CardCollection;
using kartoval::CardSprite;
using kartoval::CardSpriteCollection;
using kartoval::SortOrder;

// Card indices go up by rank, four to a rank from the Threes: 0 to 3 are Threes, 24 to 27 Nines
// and 48 to 51 Twos, so index / 4 gives the rank.
CardCollection cards(std::initializer_list<unsigned> indices) {
    CardCollection made;
    for (unsigned index : indices) {
        made.insert(Card(index));
    }
    return made;
}

// Reads the sprite list, not the positions on screen, so it holds even while cards are still
// moving.
std::vector<unsigned> shownOrder(const CardSpriteCollection& view) {
    std::vector<unsigned> order;
    for (const CardSprite* sprite : view.getCardSprites()) {
        order.push_back(sprite->getCard().getIndex());
    }
    return order;
}

class CardCollectionTest : public TableTest {
protected:
    CardSpriteCollection* makeView(const CardCollection& shown) {
        CardSpriteCollection* view = CardSpriteCollection::create();
        // With the anchor in the middle, a row lies evenly about x = 0 in the view's own
        // coordinates, which the expected positions below rely on.
        view->setAnchorPoint({0.5f, 0.5f});
        view->setPosition({width / 2, height / 2});
        scene()->addChild(view);
        view->addCollection(shown);
        return view;
    }
    // Measures a face-up sprite, so the expected values follow the card art instead of a fixed
    // number.
    float cardWidth() {
        CardSprite* probe = CardSprite::create();
        probe->setState(kartoval::CardState::FaceUp);
        return probe->getContentSize().width;
    }
};

TEST_F(CardCollectionTest, AnEmptyViewStartsFlatAtTheWindowWidthWithTouchOff) {
    CardSpriteCollection* view = CardSpriteCollection::create();
    EXPECT_EQ(view->getMaxWidth(), width);
    EXPECT_EQ(view->getMaxDelta(), width);
    // A radius of -1 means a flat row; the fan test sets a positive one.
    EXPECT_EQ(view->getRadius(), -1);
    EXPECT_FALSE(view->isTouchEnabled());
    // Laying out and sorting must cope with no cards, where there is no first sprite and no gap to
    // work out.
    view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
    view->sort(SortOrder::Sequences);
    EXPECT_TRUE(view->getCardSprites().empty());
}

TEST_F(CardCollectionTest, RowsShrinkToTheirWidthAndCentreOnTheAnchor) {
    const float w = cardWidth();
    struct Case {
        int count;
        float maxWidth, maxDelta;
        // The expected gap between neighbours: (maxWidth - card width) / (count - 1), at most
        // maxDelta and at least 0. Four cards in w - 30 would give -10, hence 0.
        float delta;
    };
    const Case cases[] = {
        {13, w + 240, 50, 20}, // (maxWidth - w) / 12 = 20 under the limit of 50
        {3, 1000, 50, 50},     // the limit of 50
        {4, w - 30, 50, 0},    // narrower than one card: stacked, order kept
        {1, 10, 10, 0},        // one card goes to the anchor whatever the limits
    };
    for (const Case& each : cases) {
        CardCollection shown;
        for (int i = 0; i < each.count; ++i) {
            // Steps of 4 give one card of each rank, so the expected order does not depend on how
            // suits compare.
            shown.insert(Card(static_cast<unsigned>(4 * i)));
        }
        CardSpriteCollection* view = makeView(shown);
        view->setMaxWidth(each.maxWidth);
        view->setMaxDelta(each.maxDelta);
        view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
        const auto& sprites = view->getCardSprites();
        for (int i = 0; i < each.count; ++i) {
            // Spreads the row evenly about 0: 13 cards with a gap of 20 go from -120 to 120, and 3
            // cards with a gap of 50 lie at -50, 0 and 50.
            const float x = -(each.count - 1) * each.delta / 2 + i * each.delta;
            EXPECT_NEAR(sprites[i]->getPosition().x, x, 1e-3) << each.count << " cards, #" << i;
            EXPECT_NEAR(sprites[i]->getPosition().y, 0, 1e-3);
            EXPECT_EQ(sprites[i]->getRotation(), 0);
            // Later cards are drawn over earlier ones, also when a gap of 0 stacks them all in one
            // place.
            EXPECT_EQ(sprites[i]->getLocalZOrder(), i);
            // A duration of 0 places the cards at once instead of starting a move of no length.
            EXPECT_EQ(sprites[i]->getNumberOfRunningActions(), 0u);
        }
        view->removeFromParent();
    }
}

TEST_F(CardCollectionTest, WithTheAnchorAtZeroTheLowerLeftCornerIsAtThePosition) {
    CardSpriteCollection* view = makeView(cards({0, 4, 8}));
    view->setAnchorPoint({0, 0});
    view->setMaxDelta(30);
    view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
    const CardSprite* first = view->getCardSprites().front();
    // The box counts the card's own size, so this checks the edge of the first card and not its
    // centre.
    const stage::Rect box = first->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-3);
    EXPECT_NEAR(box.getMinY(), 0, 1e-3);
}

TEST_F(CardCollectionTest, AFanTurnsEachCardAboutTheRadius) {
    CardSpriteCollection* view = makeView(cards({0, 4, 8}));
    view->setRadius(500);
    view->setMaxDelta(50);
    view->setMaxWidth(1000);
    view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
    const auto& sprites = view->getCardSprites();
    // The fan's bounds are not symmetric in y: the offset moves it as a whole.
    const float shift = sprites[1]->getPosition().y - 500;
    // The step is maxDelta / radius = 50 / 500 = 0.1 radians, spread evenly about the middle card.
    // That card has angle 0 and would stand at y = 500, so whatever it differs by is the shift of
    // the whole fan.
    const float angles[] = {-0.1f, 0, 0.1f};
    for (int i = 0; i < 3; ++i) {
        // Rotation is in degrees, and 57.29578 is 180 / pi. The outer cards stand at x = 500 *
        // sin(0.1), about 49.9, and some 2.5 lower than the middle one.
        EXPECT_NEAR(sprites[i]->getRotation(), angles[i] * 57.29578f, 1e-3);
        EXPECT_NEAR(sprites[i]->getPosition().x, 500 * std::sin(angles[i]), 1e-3);
        EXPECT_NEAR(sprites[i]->getPosition().y - shift, 500 * std::cos(angles[i]), 1e-3);
    }
    EXPECT_NEAR(sprites[0]->getRotation(), -5.7296f, 1e-3);
}

TEST_F(CardCollectionTest, AnAnimatedLayoutStartsFromTheOldPlacesByPosition) {
    CardSpriteCollection* view = makeView(cards({8, 0, 4}));
    view->setMaxDelta(30);
    view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), false);
    // Taken as a copy, because the sprite's own position changes with the next layout.
    const stage::Vec2 firstPlace = view->getCardSprites()[0]->getPosition();
    view->setMaxDelta(10);
    view->rearrange(0.5f, CardSpriteCollection::getDefaultCardComparator(), true);
    EXPECT_EQ(shownOrder(*view), (std::vector<unsigned>{0, 4, 8}));
    // The card now first starts where the first card was.
    EXPECT_EQ(view->getCardSprites()[0]->getPosition(), firstPlace);
    EXPECT_EQ(view->getCardSprites()[0]->getNumberOfRunningActions(), 1u);
    // Enough frames for the half-second move to finish. Three cards with a gap of 10 then start at
    // -(3 - 1) * 10 / 2 = -10.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    EXPECT_NEAR(view->getCardSprites()[0]->getPosition().x, -10, 1e-3);
}

TEST_F(CardCollectionTest, SetCardCollectionChangesOnlyTheCardsThatDiffer) {
    CardSpriteCollection* view = makeView(cards({0, 1, 2}));
    // Card 1 is in both the old and the new collection, so its sprite must stay the same object
    // and keep its selection; rebuilding the row would lose both.
    CardSprite* kept = view->getCardSprites()[1];
    view->setCardSelected(kept, true);
    view->setCardCollection(cards({1, 2, 3}));
    EXPECT_EQ(view->getCollection(), cards({1, 2, 3}));
    EXPECT_EQ(view->getCardSprites().size(), 3u);
    EXPECT_EQ(view->getCardSprites()[0], kept);
    EXPECT_TRUE(kept->isSelected());
    EXPECT_EQ(view->getSelectedCardCollection(), cards({1}));
    view->removeCard(Card(40)); // not shown: nothing
    EXPECT_EQ(view->getCardSprites().size(), 3u);
    // Moves the last card, 3, to the place in front of card 1, so 1, 2, 3 becomes 3, 1, 2.
    view->arrangeCard(view->getCardSprites()[2], kept);
    EXPECT_EQ(shownOrder(*view), (std::vector<unsigned>{3, 1, 2}));
}

TEST_F(CardCollectionTest, DealsReuseThePoolWithoutGrowing) {
    CardSpriteCollection* seats[4];
    for (auto*& seat : seats) {
        seat = makeView({});
    }
    size_t afterFirstDeal = 0;
    for (int deal = 0; deal < 5; ++deal) {
        for (unsigned seat = 0; seat < 4; ++seat) {
            CardCollection hand;
            for (unsigned card = 0; card < 52; ++card) {
                // Deals all 52 cards, 13 to a seat, and moves them on by one seat with each deal:
                // card 0 goes to seat 0 in the first deal and to seat 3 in the fourth... each hand
                // is thus replaced by different cards.
                if ((card + static_cast<unsigned>(deal)) % 4 == seat) {
                    hand.insert(Card(card));
                }
            }
            seats[seat]->setCardCollection(hand);
            // Five deals cast 0, 1, 2, 0 and 1, so later deals repeat sort orders the pool has
            // already served.
            seats[seat]->sort(static_cast<SortOrder>(deal % 3));
        }
        // Lets sprites given up during the sort return to the pool before it is counted.
        frame();
        // Free and handed-out sprites together are all the pool holds, so the sum rises only when
        // it had to make a new one.
        const size_t pooled = CardSprite::pool().freeCount() + CardSprite::pool().handedOutCount();
        if (deal == 0) {
            afterFirstDeal = pooled;
        }
        EXPECT_EQ(pooled, afterFirstDeal) << "deal " << deal;
        for (auto* seat : seats) {
            seat->removeAllCards();
        }
        frame();
    }
    // 104 is 2 * 52: at worst each card has its old and its new sprite at the same time.
    EXPECT_LE(afterFirstDeal, 104u) << "a sort takes new sprites before the old come back";
}

struct SortCase {
    // Becomes the last part of the test's name, where GoogleTest accepts letters and digits but no
    // spaces.
    const char* name;
    SortOrder order;
    std::vector<unsigned> hand;
    // The expected order of the sprite list, left to right.
    std::vector<unsigned> shown;
};

class SortOrders : public CardCollectionTest, public ::testing::WithParamInterface<SortCase> {};

// 3 4 5 6, four nines, 8 10 J, two Twos.
const std::vector<unsigned> runAndFours = {0, 5, 10, 15, 24, 25, 26, 27, 20, 29, 34, 48, 51};
// 3-3-4-4-5-5-6-6 with 7, K and A.
const std::vector<unsigned> doubleRun = {0, 1, 4, 5, 8, 9, 12, 13, 18, 43, 45};
// Three kings, two fives, 3 and 7.
const std::vector<unsigned> tripleAndPair = {40, 41, 42, 8, 9, 0, 18};

// Copies the hands above and must stay below them, since objects in one file are initialised in
// the order of their definitions. Grouped cards come before loose ones: by Pairs, 24 to 27 and the
// Twos 48 and 51 lead, then the singles ascend. Of three Kings, 40 and 41 form the pair and 42
// joins the loose cards.
const SortCase sortCases[] = {
    {"PlainAscending",
     SortOrder::Plain,
     runAndFours,
     {0, 5, 10, 15, 20, 24, 25, 26, 27, 29, 34, 48, 51}},
    {"FoursThenTheLongestRun",
     SortOrder::Sequences,
     runAndFours,
     {0, 5, 10, 15, 24, 25, 26, 27, 20, 29, 34, 48, 51}},
    {"FoursThenPairs",
     SortOrder::Pairs,
     runAndFours,
     {24, 25, 26, 27, 48, 51, 0, 5, 10, 15, 20, 29, 34}},
    {"EightCardDoubleRunWholeWithRuns",
     SortOrder::Sequences,
     doubleRun,
     {0, 1, 4, 5, 8, 9, 12, 13, 18, 43, 45}},
    {"EightCardDoubleRunWholeWithPairs",
     SortOrder::Pairs,
     doubleRun,
     {0, 1, 4, 5, 8, 9, 12, 13, 18, 43, 45}},
    {"OnePairOfATriple", SortOrder::Pairs, tripleAndPair, {8, 9, 40, 41, 0, 18, 42}},
};

TEST_P(SortOrders, GroupSpecialCombinationsFirst) {
    const SortCase& each = GetParam();
    CardCollection hand;
    for (unsigned card : each.hand) {
        hand.insert(Card(card));
    }
    CardSpriteCollection* view = makeView(hand);
    view->sort(each.order);
    EXPECT_EQ(shownOrder(*view), each.shown);
    // Sorting changes only the order; no card may be lost or doubled when the sprites are
    // replaced.
    EXPECT_EQ(view->getCollection(), hand);
    // The cards are still in flight right after the sort, so their places are compared only once
    // the moves are over.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    // Laid out left to right in list order once the cards have flown in.
    const auto& sprites = view->getCardSprites();
    for (size_t i = 1; i < sprites.size(); ++i) {
        EXPECT_LT(sprites[i - 1]->getPosition().x, sprites[i]->getPosition().x);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SortOrders, ::testing::ValuesIn(sortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CardCollectionTest, SortingKeepsTheGroupsSelectionAndClearsTheRest) {
    CardCollection hand;
    for (unsigned card : runAndFours) {
        hand.insert(Card(card));
    }
    CardSpriteCollection* view = makeView(hand);
    for (CardSprite* sprite : view->getCardSprites()) {
        const unsigned card = sprite->getCard().getIndex();
        // Selects one card that sorting by Pairs puts in a group, the Nine 24, and one that it
        // leaves loose, the Three 0.
        if (card == 24 || card == 0) {
            sprite->setSelected(true);
        }
    }
    view->sort(SortOrder::Pairs);
    // Only the grouped card keeps its selection, although both were selected before.
    EXPECT_EQ(view->getSelectedCardCollection(), cards({24}));
    // The rest fly in from the origin.
    EXPECT_EQ(view->getCardSprites().back()->getPosition(), stage::Vec2(0, 0));
}

class TouchSelection : public CardCollectionTest {
protected:
    void SetUp() override {
        CardCollectionTest::SetUp();
        view = makeView(cards({0, 4, 8, 12, 16}));
        // Gaps between the cards, so every centre belongs to one card.
        view->setMaxDelta(cardWidth() + 6);
        // The gap of a card's width plus 6 is reached only while five such cards fit in the
        // window, as the view's width limit is still the window's.
        view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), true);
        view->setTouchEnabled(true);
        // Records each change with the new state, so the tests can count toggles as well as look
        // at the end result.
        view->setCardSelectionCallback([this](CardSprite* sprite, bool selected) {
            toggles.emplace_back(sprite->getCard().getIndex(), selected);
        });
    }
    // Turns the middle of a card's own box into window coordinates, which the touches use. The
    // cards share one size, so the first one's serves for all.
    stage::Vec2 centreOf(int i) const {
        return view->getCardSprites()[static_cast<size_t>(i)]->convertToWorldSpace(
            {view->getCardSprites()[0]->getContentSize().width / 2,
             view->getCardSprites()[0]->getContentSize().height / 2});
    }
    std::vector<unsigned> selected() const {
        std::vector<unsigned> shown;
        for (const CardSprite* sprite : view->getSelectedCardSprites()) {
            shown.push_back(sprite->getCard().getIndex());
        }
        return shown;
    }

    CardSpriteCollection* view = nullptr;
    std::vector<std::pair<unsigned, bool>> toggles;
};

TEST_F(TouchSelection, ATapTogglesTheCardUnderTheFinger) {
    touch(stage::TouchPhase::Began, centreOf(2));
    touch(stage::TouchPhase::Ended, centreOf(2));
    EXPECT_EQ(selected(), (std::vector<unsigned>{8}));
    touch(stage::TouchPhase::Began, centreOf(2));
    touch(stage::TouchPhase::Ended, centreOf(2));
    EXPECT_TRUE(selected().empty());
    // One toggle per tap: lifting the finger over the same card adds none.
    EXPECT_EQ(toggles, (std::vector<std::pair<unsigned, bool>>{{8, true}, {8, false}}));
}

TEST_F(TouchSelection, ADragTogglesEachCardOnceAndAgainWhenTheFingerComesBack) {
    touch(stage::TouchPhase::Began, centreOf(1));
    // Two units from the centre is still the same card, so this move must not switch it off again.
    touch(stage::TouchPhase::Moved, centreOf(1) + stage::Vec2{2, 0}); // rests on card 1
    touch(stage::TouchPhase::Moved, centreOf(2));
    touch(stage::TouchPhase::Moved, centreOf(3));
    EXPECT_EQ(selected(), (std::vector<unsigned>{4, 8, 12}));
    // Coming back from card 3 enters card 2 anew and clears its selection. The end of the touch at
    // the same spot changes nothing more.
    touch(stage::TouchPhase::Moved, centreOf(2));
    touch(stage::TouchPhase::Ended, centreOf(2));
    EXPECT_EQ(selected(), (std::vector<unsigned>{4, 12}));
}

TEST_F(TouchSelection, TheTopmostCardWinsAndMissesOrHiddenViewsAreNotClaimed) {
    view->setMaxDelta(10); // overlapping: card 3 covers most of card 2
    view->rearrange(0, CardSpriteCollection::getDefaultCardComparator(), false);
    // Cards 3 and 4 lie 10 and 20 to the right and cover this point too. The last in the list is
    // on top, so the tap selects card 16 and not card 8.
    touch(stage::TouchPhase::Began, centreOf(2));
    touch(stage::TouchPhase::Ended, centreOf(2));
    EXPECT_EQ(selected(), (std::vector<unsigned>{16}));
    // Near the window's corner, away from the centred row, so no card is hit.
    touch(stage::TouchPhase::Began, {5, 5});
    touch(stage::TouchPhase::Ended, {5, 5});
    view->setVisible(false);
    touch(stage::TouchPhase::Began, centreOf(4));
    touch(stage::TouchPhase::Ended, centreOf(4));
    // Only the first tap counted; neither the miss nor the tap on the hidden view reached the
    // callback.
    EXPECT_EQ(toggles.size(), 1u);
}

} // namespace
} // namespace tabletest
