/*
 * Tracks one player's cards, passes, compensation duty and results through a game, and moves them
 * to and from a string map. Playing removes cards from the hand, while passing also records
 * whether the hand could have beaten the table, which the reduced move finder answers. Saving and
 * loading build on the same key table, so what one writes the other finds.
 */
#include "engine/thirteen/PlayerState.hpp"

#include "ReducedFinder.hpp"
#include "engine/thirteen/Seats.hpp"
#include "engine/utility/Assert.hpp"

#include <array>
#include <string>

namespace engine::thirteen {
namespace {

// The values index the names in keyOf, so both lists must keep the same order and length.
enum Field { Passed, PassedBomb, ShouldCompensate, Ranking, InstantWinField, Points, Collection };

// The seven keys of each seat, made once: saving and loading a state looks
// up all 28 of them.
std::string const& keyOf(SizeType playerIndex, Field field) {
    static auto const keys = [] {
        char const* const names[] = {"passed",      "passed_bomb", "should_compensate", "ranking",
                                     "instant_win", "points",      "collection"};
        std::array<std::array<std::string, 7>, PlayerCount> table;
        for (SizeType seat = 0; seat < PlayerCount; ++seat) {
            for (SizeType name = 0; name < 7; ++name) {
                table[seat][name] = "player_" + std::to_string(seat) + "_" + names[name];
            }
        }
        return table;
    }();
    // Seat 2 with Points gives "player_2_points". A seat out of range throws from at(), while the
    // field is not checked.
    return keys.at(playerIndex)[field];
}

bool beatsTable(core::CardCollection const& hand, core::CardCollection const& winningCollection) {
    bool beats = false;
    // The pass, reported first, is the empty collection and does not count.
    detail::ReducedFinder(hand, winningCollection)
        .findLegalMoves(
            [&beats](core::CardCollection const& move) { beats = beats || not move.isEmpty(); },
            find_optimized_tag());
    return beats;
}

} // namespace

void PlayerState::play(core::CardCollection const& collection) {
    // The cards must all be in the hand.
    ENGINE_ASSERT(collection_.contain(collection));
    collection_.erase(collection);
}

void PlayerState::pass(core::CardCollection const& winningCollection) {
    // Once compensation is due the answer cannot change, so the search is skipped. An empty hand
    // beats nothing and is not searched either.
    pass(shouldCompensate_ ||
         (not collection_.isEmpty() && beatsTable(collection_, winningCollection)));
}

void PlayerState::pass(bool couldBeat) {
    // The first pass sets passed_, the second passedBomb_; a third breaks the rules of the state
    // and asserts.
    if (not passed_) {
        passed_ = true;
    } else if (not passedBomb_) {
        passedBomb_ = true;
    } else {
        ENGINE_ASSERT(false);
    }
    // Later passes can raise this flag but never lower it.
    shouldCompensate_ = shouldCompensate_ || couldBeat;
}

InstantWin PlayerState::checkInstantWin(bool firstMatch) {
    // Generator asserts on an empty hand, so that case is settled here. Only the kind of win is
    // kept; the cards in out are dropped.
    if (collection_.isEmpty()) {
        instantWin_ = InstantWin::None;
    } else {
        core::CardCollection out;
        instantWin_ = Generator(collection_).findInstantWinCombination(out, firstMatch);
    }
    return instantWin_;
}

void PlayerState::save(SizeType playerIndex, StringMap& map) const {
    engine::save(map, keyOf(playerIndex, Passed), passed_);
    engine::save(map, keyOf(playerIndex, PassedBomb), passedBomb_);
    engine::save(map, keyOf(playerIndex, ShouldCompensate), shouldCompensate_);
    engine::save(map, keyOf(playerIndex, Ranking), ranking_);
    engine::save(map, keyOf(playerIndex, InstantWinField), instantWin_);
    engine::save(map, keyOf(playerIndex, Points), points_);
    engine::save(map, keyOf(playerIndex, Collection), collection_);
}

bool PlayerState::load(SizeType playerIndex, StringMap const& map) {
    // Stops at the first key that fails to load. Fields before it already have their new values,
    // so after false the state is a mix of old and new.
    return engine::load(map, keyOf(playerIndex, Passed), passed_) &&
           engine::load(map, keyOf(playerIndex, PassedBomb), passedBomb_) &&
           engine::load(map, keyOf(playerIndex, ShouldCompensate), shouldCompensate_) &&
           engine::load(map, keyOf(playerIndex, Ranking), ranking_) &&
           engine::load(map, keyOf(playerIndex, InstantWinField), instantWin_) &&
           engine::load(map, keyOf(playerIndex, Points), points_) &&
           engine::load(map, keyOf(playerIndex, Collection), collection_);
}

} // namespace engine::thirteen
