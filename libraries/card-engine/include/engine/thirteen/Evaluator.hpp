#pragma once

// Point values of the three point modes: the chop value of a beaten Two or
// bomb, the points of each ranking, and what one card left in a hand costs.

#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/PlayerRanking.hpp"
#include "engine/thirteen/Points.hpp"
#include "engine/utility/Assert.hpp"

#include <array>

namespace engine::thirteen {

template <class Points>
struct PointTable;

template <>
struct PointTable<points::ScorePoints> {
    static constexpr std::array<PointType, 4> Twos = {1, 2, 3, 4}; // by suit
    static constexpr PointType FourOfAKind = 7;
    static constexpr PointType ThreePairs = 4;
    static constexpr PointType FourPairs = 11;
    static constexpr PointType CardLeft = 1;
    // Rankings First to InstantLoser.
    static constexpr std::array<PointType, 6> Rankings = {3, 2, 1, 0, 6, 0};
};

template <>
struct PointTable<points::CasinoPoints> {
    static constexpr std::array<PointType, 4> Twos = {0.5f, 1, 1.5f, 2};
    static constexpr PointType FourOfAKind = 3.5f;
    static constexpr PointType ThreePairs = 2;
    static constexpr PointType FourPairs = 5.5f;
    static constexpr PointType CardLeft = 0.5f;
    static constexpr std::array<PointType, 6> Rankings = {2, 1, -1, -2, 3, -1};
};

template <>
struct PointTable<points::CountCardPoints> {
    static constexpr std::array<PointType, 4> Twos = {1, 2, 3, 4};
    static constexpr PointType FourOfAKind = 7;
    static constexpr PointType ThreePairs = 4;
    static constexpr PointType FourPairs = 11;
    static constexpr PointType CardLeft = 1;
    // Count-card points come from the cards alone, never from a ranking.
    static constexpr std::array<PointType, 6> Rankings = {0, 0, 0, 0, 0, 0};
};

template <class Points>
class Evaluator {
public:
    using Table = PointTable<Points>;

    // What beating this collection adds to the chop points of a round.
    static PointType evaluate(CardVector const& cards) {
        switch (cards.size()) {
        case 1:
            return evaluateSingle(cards);
        case 2:
            return evaluatePair(cards);
        case 4:
            return evaluateFoak(cards);
        default:
            return evaluateSequentialSequence(cards);
        }
    }

    static PointType evaluateSingle(CardVector const& cards) {
        auto const card = cards.front();
        return card.getRank() == core::CardRank::Two ? evaluateTwo(card) : 0;
    }

    static PointType evaluatePair(CardVector const& cards) {
        auto const card0 = cards[0];
        auto const card1 = cards[1];
        if (card0.getRank() != core::CardRank::Two) {
            return 0;
        }
        ENGINE_ASSERT(card1.getRank() == core::CardRank::Two);
        return evaluateTwo(card0) + evaluateTwo(card1);
    }

    static PointType evaluateFoak(CardVector const& cards) {
        return Checker::isFourOfAKind(cards) ? Table::FourOfAKind : 0;
    }

    // Double sequences longer than four pairs can only be dealt by hand (a
    // dealt one wins at once); they are worth as much as four pairs, as they
    // are in the bomb points of a hand.
    static PointType evaluateSequentialSequence(CardVector const& cards) {
        if (not Checker::isDoubleSequence(cards)) {
            return 0;
        }
        return cards.size() == 6 ? Table::ThreePairs : Table::FourPairs;
    }

    static PointType evaluateTwo(core::CardSuit suit) {
        if (suit.getIndex() >= Table::Twos.size()) {
            ENGINE_ASSERT(false);
        }
        return Table::Twos[suit.getIndex()];
    }
    static PointType evaluateTwo(core::Card card) { return evaluateTwo(card.getSuit()); }

    // The points a ranking adds: nothing for the frozen rankings, and no
    // other value exists.
    static PointType evaluateRanking(PlayerRanking ranking) {
        auto const value = static_cast<int>(ranking);
        if (value >= static_cast<int>(PlayerRanking::FirstWithFreeze) &&
            value <= static_cast<int>(PlayerRanking::FrozenCompensating)) {
            return 0;
        }
        if (value < static_cast<int>(PlayerRanking::First) ||
            value > static_cast<int>(PlayerRanking::InstantLoser)) {
            ENGINE_ASSERT(false);
        }
        return Table::Rankings[value - 1];
    }
};

} // namespace engine::thirteen
