#pragma once

// Splits the special pieces out of a hand: single Twos, fours, and double
// sequences of 8 or 6 cards, the kinds the point rules value in a hand left
// over at the end of a game.

#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/Evaluator.hpp"

#include <cstdint>
#include <vector>

namespace engine::thirteen {
namespace detail {

std::vector<core::CardCollection> findSpecialPieces(core::CardCollection const& hand);

} // namespace detail

// Over a point-mode tag; splitting is the same in every mode, the tag
// values the pieces.
template <class Points>
class Fragmentor {
public:
    // Pairwise disjoint pieces of the hand: Twos, then fours, then double sequences.
    static std::vector<core::CardCollection> find(core::CardCollection const& hand) {
        return detail::findSpecialPieces(hand);
    }

    // The bomb points of a hand, what its Twos and bombs add to a penalty:
    // every Two at its suit value, every four, and every run of three or
    // more ranks held at least twice outside those (three ranks as three
    // pairs, four or more as four pairs; a third card of a rank is ignored).
    static PointType evaluate(core::CardCollection const& hand) {
        using Table = PointTable<Points>;
        constexpr SizeType TwoRank = 12;
        PointType points = 0;
        for (auto const& two : getCards<4>(hand.intersect(core::CardRank::Two))) {
            points += Evaluator<Points>::evaluateTwo(two);
        }
        // Nibble n of the constant is the number of bits set in n: the cards
        // of a rank counted without a population count per rank.
        constexpr std::uint64_t CardsBySuits = 0x4332322132212110ULL;
        SizeType run = 0;
        for (SizeType rank = 0; rank <= TwoRank; ++rank) {
            auto const suits = (hand.getMask() >> (4 * rank)) & 0xF;
            auto const held = rank == TwoRank ? 0 : (CardsBySuits >> (4 * suits)) & 0xF;
            if (held == 4) {
                points += Table::FourOfAKind;
            }
            if (held == 2 || held == 3) {
                ++run;
                continue;
            }
            if (run >= 3) {
                points += run >= 4 ? Table::FourPairs : Table::ThreePairs;
            }
            run = 0;
        }
        return points;
    }
};

} // namespace engine::thirteen
