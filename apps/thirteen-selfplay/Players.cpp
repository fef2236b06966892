/*
 * Picks moves for the seats that do not search. Both functions ask the state for the legal moves
 * of the seat it names as next and return one of them by value, leaving the state as it is.
 */
#include "Players.hpp"

#include <algorithm>
#include <bit>
#include <tuple>

namespace selfplay {

using engine::thirteen::Action;
using engine::thirteen::State;

Action randomMove(State const& state, std::mt19937& random) {
    auto const moves = state.getLegalMoves(state.getNextPlayerIndex());
    // Both bounds are inclusive, hence the minus one; the list must hold at least one move.
    std::uniform_int_distribution<std::size_t> pick(0, moves.size() - 1);
    return moves[pick(random)];
}

Action greedyMove(State const& state) {
    auto const moves = state.getLegalMoves(state.getNextPlayerIndex());
    auto const key = [](Action const& move) {
        auto const mask = move.getCollection().getMask();
        // False sorts before true, so passes come last. Next counts the highest set bit: a mask
        // with bits 1 and 4 has 59 leading zeros and gives 63 - 59 = 4.
        return std::make_tuple(move.getType() == Action::Type::Pass, 63 - std::countl_zero(mask),
                               move.getCollection().getSize());
    };
    return *std::min_element(moves.begin(), moves.end(),
                             [&key](Action const& a, Action const& b) { return key(a) < key(b); });
}

} // namespace selfplay
