/*
 * Checks how a card deck keeps its list of seats and which timings a deal gets when the caller
 * gives none. The deck under test overrides its timed deal to store the timings and complete at
 * once, so nothing moves on a screen. Five seats are made before a test, one more than the deck's
 * own check accepts, and a test adds those it needs. Misuse is observed through captured log
 * lines.
 */
#include "SeatFixture.h"
#include "adapter/CardDeck.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>

namespace {

using engine::thirteen::PointMode;
using gametest::TestSeat;

// A deck that records the timings of its deals.
class RecordingDeck : public kartoval::CardDeck {
public:
    using kartoval::CardDeck::dealCards;
    void dealCards(Completion const& completion, engine::SizeType, Hands const&, float cardDuration,
                   float delay) override {
        // The cards are ignored, and completing inside the call lets a test look at the result
        // without running frames.
        timings.emplace_back(cardDuration, delay);
        completion();
    }
    std::vector<std::pair<float, float>> timings;
};

class CardDeckTest : public testing::Test {
protected:
    void SetUp() override {
        for (unsigned int index = 0; index < 5; ++index) {
            seats.emplace_back(TestSeat::create(index, PointMode::CountCard));
        }
    }
    void TearDown() override {
        seats.clear();
        // Creation left the seats in the autorelease pool, so dropping the vector's references is
        // not enough to free them.
        stage::AutoreleasePool::getInstance().clear();
    }

    std::vector<kartoval::CardPlayer*> order() const { return deck.getPlayers(); }

    RecordingDeck deck;
    std::vector<stage::RefPtr<TestSeat>> seats;
};

TEST_F(CardDeckTest, SeatsAreListedInOrderAndNotifiedInThatOrder) {
    for (unsigned int index = 0; index < 4; ++index) {
        // Added as 3, 2, 1, 0, so that insertion order can be told from index order.
        deck.addPlayer(seats[3 - index].get());
    }
    std::vector<engine::SizeType> notified;
    deck.notify([&](kartoval::CardPlayer* seat) { notified.push_back(seat->getPlayerIndex()); });
    EXPECT_EQ(notified, (std::vector<engine::SizeType>{3, 2, 1, 0}));

    deck.removePlayer(seats[2].get());
    EXPECT_EQ(order(),
              (std::vector<kartoval::CardPlayer*>{seats[3].get(), seats[1].get(), seats[0].get()}));
    deck.clearAllPlayers();
    EXPECT_TRUE(order().empty());
    EXPECT_TRUE(seats[0]->getPlayerIndex() == 0); // the seats themselves are untouched
}

TEST_F(CardDeckTest, InconsistenciesAreLoggedAndPlayGoesOn) {
    stage::LogCapture log;
    deck.addPlayer(seats[0].get());
    deck.addPlayer(seats[0].get());
    EXPECT_TRUE(log.contains("function:addPlayer"));
    // The repeated seat is logged but still added, hence two entries.
    EXPECT_EQ(order().size(), 2u);

    log.clear();
    deck.verify();
    EXPECT_TRUE(log.contains("function:verify")) << "two seats share index 0";

    deck.clearAllPlayers();
    for (auto& seat : seats) {
        deck.addPlayer(seat.get());
    }
    log.clear();
    deck.verify();
    EXPECT_TRUE(log.contains("function:verify")) << "five seats";

    log.clear();
    // The first removal leaves four seats; the second finds nothing, is logged and changes
    // nothing.
    deck.removePlayer(seats[4].get());
    deck.removePlayer(seats[4].get());
    EXPECT_TRUE(log.contains("function:removePlayer"));
    EXPECT_EQ(order().size(), 4u);
    log.clear();
    deck.verify();
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(CardDeckTest, AnUntimedDealUsesTheDefaultTimings) {
    bool completed = false;
    deck.dealCards([&] { completed = true; }, 0, RecordingDeck::Hands{});
    EXPECT_TRUE(completed);
    ASSERT_EQ(deck.timings.size(), 1u);
    EXPECT_FLOAT_EQ(deck.timings[0].first, 0.4f);
    EXPECT_FLOAT_EQ(deck.timings[0].second, 0.01f);
}

} // namespace
