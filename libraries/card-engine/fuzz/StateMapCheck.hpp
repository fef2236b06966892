#pragma once

// What every saved state map must stand: a map that `State::load` accepts is
// one the rules can go on from. Its moves are listed, random moves (from both
// move sets) are played to the end with events, every position on the way is
// saved and loaded back, and the next deal is made from the end. A broken
// promise aborts like the engine's own assertions. The fuzz target runs it
// on any bytes; the tests run it on the kept corpus.

#include "engine/core/StringMap.hpp"
#include "engine/thirteen/PlayOutEngine.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateCommands.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz::detail {

using engine::StringMap;
using engine::thirteen::Action;
using engine::thirteen::State;

// No game lasts longer: every play takes a card from 52.
constexpr int MaxMoves = 52 * 8;

inline void check(bool condition, char const* what) {
    if (not condition) {
        std::fprintf(stderr, "state-map fuzz: %s\n", what);
        std::abort();
    }
}

inline StringMap parse(std::string_view text) {
    StringMap map;
    while (not text.empty()) {
        auto const end = text.find('\n');
        auto const line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        auto const equals = line.find('=');
        if (equals != std::string_view::npos) {
            map[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
        }
    }
    return map;
}

// What the controller asks of the seat to move: its turn event and both lists.
inline void listMoves(State const& state) {
    if (state.isNew()) {
        check(state.newGameEvent() != nullptr, "a new deal has no new-game event");
    }
    if (state.isOver()) {
        check(state.nextTurnEvent() == nullptr || state.isNew(), "a turn after the end");
        return;
    }
    check(state.nextTurnEvent() != nullptr, "no turn in a game that goes on");
    auto const seat = state.getNextPlayerIndex();
    check(not state.getLegalMoves(seat).empty(), "the seat to move has no legal move");
    check(not state.getPossibleMoves(seat).empty(), "the seat to move has no possible move");
}

inline void roundTrip(State const& state) {
    auto const map = state.save();
    State loaded;
    check(loaded.load(map), "a reached position does not load");
    check(loaded.save() == map, "a reached position loads differently");
}

inline void playToTheEnd(State& state, std::minstd_rand& random) {
    for (int move = 0; not state.isOver(); ++move) {
        check(move < MaxMoves, "the game does not end");
        listMoves(state);
        auto const seat = state.getNextPlayerIndex();
        // The search plays the reduced set, the user any legal combination.
        auto const moves = random() % 2 == 0 ? state.getLegalMoves(seat)
                                             : state.getPossibleMoves(seat);
        engine::core::StateEventList events;
        state.applyAction(moves[random() % moves.size()], events);
        roundTrip(state);
    }
}

} // namespace fuzz::detail

namespace fuzz {

using namespace detail;

// One "key=value" entry per line; false when the state refuses the map.
inline bool checkSavedMap(std::string_view text) {
    auto const map = parse(text);
    State state;
    if (not state.load(map)) {
        return false;
    }
    std::seed_seq seed(text.begin(), text.end());
    std::minstd_rand random(seed);
    engine::thirteen::detail::playOutEngine().seed(random());
    listMoves(state);
    // The search's play-out from here, on a copy.
    State playOut = state;
    for (int move = 0; not playOut.isOver(); ++move) {
        check(move < MaxMoves, "the play-out does not end");
        playOut.playRandomMove();
    }
    playToTheEnd(state, random);
    roundTrip(state);
    engine::core::StateEventList events;
    engine::thirteen::command::ContinueGame next(state);
    auto continued = next.process(&state, events);
    listMoves(continued);
    roundTrip(continued);
    return true;
}

} // namespace fuzz
