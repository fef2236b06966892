#pragma once

// Helpers for the game-state tests: positions made from short card texts,
// and events turned into plain records by dispatching them to one listener
// of every kind, as the table's views receive them.

#include "TestCards.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateBuilder.hpp"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace test {

using engine::NullPlayerIndex;
using engine::PointType;
using engine::SizeType;
using engine::StringMap;
using engine::core::CardCollection;
using engine::core::StateEventList;
using engine::thirteen::Action;
using engine::thirteen::Array;
using engine::thirteen::InstantWin;
using engine::thirteen::PlayerRanking;
using engine::thirteen::PointMode;
using engine::thirteen::State;
using engine::thirteen::StateBuilder;

inline Array<CardCollection> hands(std::array<char const*, 4> const& texts) {
    Array<CardCollection> result{};
    for (SizeType seat = 0; seat < 4; ++seat) {
        result[seat] = cards(texts[seat]);
    }
    return result;
}

// A whole deck shuffled by the generator, dealt thirteen cards a seat.
inline Array<CardCollection> shuffledDeal(std::mt19937& random) {
    std::array<SizeType, 52> deck{};
    std::iota(deck.begin(), deck.end(), SizeType{0});
    std::shuffle(deck.begin(), deck.end(), random);
    Array<CardCollection> dealt{};
    for (SizeType position = 0; position < 52; ++position) {
        dealt[position / 13].insert(engine::core::Card(deck[position]));
    }
    return dealt;
}

// A whole deal in which seats 2 and 3 hold a dragon head and seats 0 and 1
// no instant win; seat 2 holds the Three of Spades.
inline Array<CardCollection> twoDragonHeads() {
    return hands(
        {"3c 3d 4c 5c 5d 6c 7c 8c 8d 9c 10c Jc Qc", "4d 6d 7d 9d 10d Jd Qd Kc Kd Ac Ad 2c 2d",
         "3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2s", "3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh Ah 2h"});
}

// A position with the given hands and nothing on the table, patched with map
// entries ("next_player_index", "player_2_should_compensate", ...). Unless an
// entry says otherwise, seat 0 moves and no lead is required.
inline State position(PointMode mode, std::array<char const*, 4> const& texts,
                      StringMap const& entries = {}) {
    auto map = StateBuilder(mode).setCardCollections(hands(texts)).setDealSeeds({}).build().save();
    map["required_collection"] = "0";
    map["next_player_index"] = "0";
    for (auto const& [key, value] : entries) {
        map[key] = value;
    }
    State state;
    EXPECT_TRUE(state.load(map)) << "the position does not load";
    return state;
}

inline Action play(std::string const& text) {
    return Action::createPlayAction(cards(text));
}
inline Action pass() {
    return Action::createPassAction();
}

// One event as its listener receives it.
struct Event {
    Event() = default;
    explicit Event(unsigned eventId, SizeType eventSeat = NullPlayerIndex,
                   std::vector<CardCollection> eventCollections = {})
        : id(eventId), seat(eventSeat), collections(std::move(eventCollections)) {}

    unsigned id = 0;
    SizeType seat = NullPlayerIndex;
    bool passed = false;
    std::vector<CardCollection> collections;
    PlayerRanking ranking = PlayerRanking::None;
    InstantWin instantWin = InstantWin::None;
    PointType points = 0;
    PointType change = 0;
    std::optional<StringMap> state; // the copy carried by events 6 and 8, saved

    bool operator==(Event const&) const = default;
};

// Short constructors for expected events; states are not compared.
inline Event turn(SizeType seat, bool passedBefore, std::string const& hand,
                  std::string const& winning) {
    Event event(2, seat, {cards(hand), cards(winning)});
    event.passed = passedBefore;
    return event;
}
inline Event played(SizeType seat, std::string const& beaten, std::string const& cardsPlayed,
                    std::string const& hand) {
    return Event(3, seat, {cards(beaten), cards(cardsPlayed), cards(hand)});
}
inline Event passed(SizeType seat, std::string const& hand) {
    return Event(4, seat, {cards(hand)});
}
inline Event finished(SizeType seat, PlayerRanking ranking, std::string const& hand,
                      InstantWin instantWin = InstantWin::None) {
    Event event(5, seat, {cards(hand)});
    event.ranking = ranking;
    event.instantWin = instantWin;
    return event;
}
inline Event pointsChanged(SizeType seat, PointType points, PointType change) {
    Event event(6, seat);
    event.points = points;
    event.change = change;
    return event;
}
inline Event gameOver() {
    return Event(7);
}

std::vector<Event> record(StateEventList const& events);

// The ids of the events, one digit each: "3665".
std::string ids(StateEventList const& events);

// Records without their state copies, for comparing with expectations.
std::vector<Event> withoutStates(std::vector<Event> events);

void PrintTo(Event const& event, std::ostream* stream);

} // namespace test
