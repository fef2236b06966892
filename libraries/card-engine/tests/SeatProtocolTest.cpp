/*
 * Checks the contracts between a card deck and the seats it deals to, using small test doubles in
 * place of real ones. A recording seat notes its index assignments and the cards dealt to it, and
 * answers placement requests with values that can be traced back to a card. One deck deals
 * synchronously and tells every seat about every card, so the seats must pick out their own by
 * index. Seats therefore need their index before the deal starts. A second deck notes which form
 * of dealCards was called.
 */
#include "engine/core/Card.hpp"
#include "gui/core/CardDeckProtocol.hpp"
#include "gui/thirteen/CardPlayerProtocol.hpp"
#include "gui/thirteen/CardPosition.hpp"

#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using engine::NullPlayerIndex;
using engine::SizeType;
using engine::core::Card;
using engine::core::Transformation;

// A seat that records what it is told.
class RecordingSeat : public engine::thirteen::CardPlayerProtocol {
public:
    std::vector<SizeType> assignments;
    std::vector<Card> ownCards;
    int started = 0;
    int finished = 0;

    void setPlayerIndex(SizeType playerIndex) override {
        assignments.push_back(playerIndex);
        // The base class keeps the index that getPlayerIndex returns, so leaving out this call
        // would make the seat miss its own cards in onCardDealt.
        CardPlayerProtocol::setPlayerIndex(playerIndex);
    }
    void onDealingCardStarted() override { ++started; }
    void onDealingCardFinished() override { ++finished; }
    void onCardDealt(SizeType playerIndex, Card const& card) override {
        // The deck announces cards of all owners, and the comparison drops those of other seats.
        if (playerIndex == getPlayerIndex()) {
            ownCards.push_back(card);
        }
    }
    Transformation getCardTransformation(Card const& card) const override {
        // The first component carries the card index, so a test can tell which card was asked for:
        // card 51 gives 51.0f.
        return {static_cast<float>(card.getIndex()), 1.0f, 0.0f, 0.0f};
    }
};

TEST(PlayerIndexProtocol, StartsWithoutASeatAndAnOverrideSeesAssignmentAndReset) {
    RecordingSeat seat;
    EXPECT_EQ(seat.getPlayerIndex(), NullPlayerIndex);
    seat.setPlayerIndex(2);
    EXPECT_EQ(seat.getPlayerIndex(), 2u);
    // The reset goes through the virtual setPlayerIndex, which is why the override records
    // NullPlayerIndex as a second assignment after 2.
    seat.resetPlayerIndex();
    EXPECT_EQ(seat.getPlayerIndex(), NullPlayerIndex);
    EXPECT_EQ(seat.assignments, (std::vector<SizeType>{2, NullPlayerIndex}));
}

TEST(CardPlayerProtocol, CardPositionIsAnsweredByThePerCardPlacement) {
    RecordingSeat seat;
    engine::thirteen::xform::CardPosition const threeOfSpades{Card(0)};
    EXPECT_EQ(seat.getTransformation(threeOfSpades), seat.getCardTransformation(Card(0)));
    engine::thirteen::xform::CardPosition const twoOfHearts{Card(51)};
    EXPECT_EQ(seat.getTransformation(twoOfHearts)[0], 51.0f);
}

TEST(CardPlayerProtocol, AnyOtherArgumentThrowsCardPlayerProtocol) {
    // It shares the argument base class with CardPosition but is not one, so the call compiles and
    // must be turned down at run time.
    struct Elsewhere : engine::core::TransformationArgumentProtocol {};
    RecordingSeat seat;
    try {
        (void)seat.getTransformation(Elsewhere{});
        FAIL() << "no exception";
    } catch (std::runtime_error const& error) {
        EXPECT_STREQ(error.what(), "card_player_protocol");
    }
}

// A deck that deals every card of the hands to every seat in index order.
class InstantDeck : public engine::core::CardDeckProtocol<Card> {
public:
    // The deck keeps plain pointers and does not own the seats, so they must outlive it.
    explicit InstantDeck(std::vector<RecordingSeat*> seats) : seats_(std::move(seats)) {}

    float cardDuration = 0;
    float delay = 0;

    // Everything happens inside this call, with completion last, so a caller can check the result
    // as soon as it returns. The unnamed index plays no part.
    void dealCards(Completion const& completion, SizeType, Hands const& hands, float duration,
                   float pause) override {
        cardDuration = duration;
        delay = pause;
        for (auto* seat : seats_) {
            seat->onDealingCardStarted();
        }
        for (SizeType owner = 0; owner < hands.size(); ++owner) {
            for (Card const card : engine::getAllCards(hands[owner])) {
                for (auto* seat : seats_) {
                    seat->onCardDealt(owner, card);
                }
            }
        }
        for (auto* seat : seats_) {
            seat->onDealingCardFinished();
        }
        completion();
    }
private:
    std::vector<RecordingSeat*> seats_;
};

TEST(CardDeckProtocol, UntimedDealForwardsTheDefaultTimingsAndSeatsKeepOnlyTheirCards) {
    RecordingSeat first;
    RecordingSeat second;
    first.setPlayerIndex(0);
    second.setPlayerIndex(1);
    InstantDeck deck({&first, &second});
    bool completed = false;
    InstantDeck::Hands const hands{engine::core::CardCollection(Card(0), Card(5)),
                                   engine::core::CardCollection(Card(51)),
                                   {},
                                   {}};
    // InstantDeck overrides just the timed form, which hides the untimed one by name. The
    // three-argument call below therefore has to go through the base type, whose untimed form adds
    // the default timings and calls the override.
    engine::core::CardDeckProtocol<Card>& protocol = deck;
    protocol.dealCards([&] { completed = true; }, 0, hands);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(deck.cardDuration, 0.4f);
    EXPECT_FLOAT_EQ(deck.delay, 0.01f);
    // Both seats heard of all three cards: owner 0 had cards 0 and 5, owner 1 had card 51, and the
    // two empty hands led to no call.
    EXPECT_EQ(first.ownCards, (std::vector<Card>{Card(0), Card(5)}));
    EXPECT_EQ(second.ownCards, (std::vector<Card>{Card(51)}));
    EXPECT_EQ(first.started + first.finished + second.started + second.finished, 4);
}

// The game's deck implements both forms; either is reached through the
// protocol, and the deck's own type offers both without a using-declaration.
class BothFormsDeck : public engine::core::CardDeckProtocol<Card> {
public:
    std::vector<char const*> calls;

    void dealCards(Completion const& completion, SizeType, Hands const&) override {
        calls.push_back("untimed");
        completion();
    }
    void dealCards(Completion const& completion, SizeType, Hands const&, float, float) override {
        calls.push_back("timed");
        completion();
    }
};

TEST(CardDeckProtocol, BothFormsAreVirtual) {
    BothFormsDeck deck;
    engine::core::CardDeckProtocol<Card>& protocol = deck;
    int completions = 0;
    protocol.dealCards([&] { ++completions; }, 0, {});
    protocol.dealCards([&] { ++completions; }, 0, {}, 0.2f, 0.0f);
    // Since this class declares both forms, neither hides the other and the call resolves on the
    // deck's own type.
    deck.dealCards([&] { ++completions; }, 0, {});
    EXPECT_EQ(deck.calls, (std::vector<char const*>{"untimed", "timed", "untimed"}));
    EXPECT_EQ(completions, 3);
}

} // namespace
