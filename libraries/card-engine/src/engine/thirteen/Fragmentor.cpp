/*
 * Splits the special cards of a hand into separate pieces: every Two alone, then fours, then
 * double sequences of eight or six cards. Each piece leaves the working copy before the next
 * search starts, so no card lands in two pieces, and whatever remains at the end is not returned.
 */
#include "engine/thirteen/Fragmentor.hpp"

#include "engine/thirteen/Generator.hpp"

namespace engine::thirteen::detail {

using core::CardCollection;
using core::CardRank;

namespace {

// Takes the first (highest) double sequence of exactly `count` cards of the rest.
bool takeDoubleSequence(SizeType count, CardCollection& rest, std::vector<CardCollection>& pieces) {
    CardCollection taken;
    auto const isCount = [count](SizeType found) {
        return found == count;
    };
    Generator(rest).findDoubleSequences(
        [&taken](CardCollection const& found) {
            if (taken.isEmpty()) {
                taken = found;
            }
        },
        find_optimized_tag(), isCount);
    if (taken.isEmpty()) {
        return false;
    }
    pieces.push_back(taken);
    rest.erase(taken);
    return true;
}

} // namespace

std::vector<CardCollection> findSpecialPieces(CardCollection const& hand) {
    std::vector<CardCollection> pieces;
    CardCollection rest = hand;
    for (auto const& two : getAllCards(rest.intersect(CardRank::Two))) {
        pieces.push_back(CardCollection(two));
        rest.erase(two);
    }
    if (not rest.isEmpty()) {
        // The finder reads the mask once before its loop, so erasing from rest inside the callback
        // does not disturb it.
        Generator(rest).findFoaks(
            [&](CardCollection const& four) {
                pieces.push_back(four);
                rest.erase(four);
            },
            find_tag());
    }
    // Eight goes before six on every turn: five linked pairs give one piece of eight and leave a
    // pair.
    while (not rest.isEmpty() &&
           (takeDoubleSequence(8, rest, pieces) || takeDoubleSequence(6, rest, pieces))) {
    }
    return pieces;
}

} // namespace engine::thirteen::detail
