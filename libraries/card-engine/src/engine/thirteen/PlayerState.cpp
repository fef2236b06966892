#include "engine/thirteen/PlayerState.hpp"

#include "engine/thirteen/Generator.hpp"
#include "engine/utility/Assert.hpp"

#include <string>

namespace engine::thirteen {
namespace {

std::string keyOf(SizeType playerIndex, char const* field) {
    return "player_" + std::to_string(playerIndex) + "_" + field;
}

bool beatsTable(core::CardCollection const& hand, core::CardCollection const& winningCollection) {
    bool beats = false;
    // The pass, reported first, is the empty collection and does not count.
    Generator(hand, winningCollection)
        .findLegalMoves(
            [&beats](core::CardCollection const& move) { beats = beats || not move.isEmpty(); },
            find_optimized_tag());
    return beats;
}

} // namespace

void PlayerState::play(core::CardCollection const& collection) {
    ENGINE_ASSERT(collection_.contain(collection));
    collection_.erase(collection);
}

void PlayerState::pass(core::CardCollection const& winningCollection) {
    if (not passed_) {
        passed_ = true;
    } else if (not passedBomb_) {
        passedBomb_ = true;
    } else {
        ENGINE_ASSERT(false);
    }
    if (not shouldCompensate_ && not collection_.isEmpty()) {
        shouldCompensate_ = beatsTable(collection_, winningCollection);
    }
}

InstantWin PlayerState::checkInstantWin(bool firstMatch) {
    if (collection_.isEmpty()) {
        instantWin_ = InstantWin::None;
    } else {
        core::CardCollection out;
        instantWin_ = Generator(collection_).findInstantWinCombination(out, firstMatch);
    }
    return instantWin_;
}

void PlayerState::save(SizeType playerIndex, StringMap& map) const {
    engine::save(map, keyOf(playerIndex, "passed"), passed_);
    engine::save(map, keyOf(playerIndex, "passed_bomb"), passedBomb_);
    engine::save(map, keyOf(playerIndex, "should_compensate"), shouldCompensate_);
    engine::save(map, keyOf(playerIndex, "ranking"), ranking_);
    engine::save(map, keyOf(playerIndex, "instant_win"), instantWin_);
    engine::save(map, keyOf(playerIndex, "points"), points_);
    engine::save(map, keyOf(playerIndex, "collection"), collection_);
}

bool PlayerState::load(SizeType playerIndex, StringMap const& map) {
    return engine::load(map, keyOf(playerIndex, "passed"), passed_) &&
           engine::load(map, keyOf(playerIndex, "passed_bomb"), passedBomb_) &&
           engine::load(map, keyOf(playerIndex, "should_compensate"), shouldCompensate_) &&
           engine::load(map, keyOf(playerIndex, "ranking"), ranking_) &&
           engine::load(map, keyOf(playerIndex, "instant_win"), instantWin_) &&
           engine::load(map, keyOf(playerIndex, "points"), points_) &&
           engine::load(map, keyOf(playerIndex, "collection"), collection_);
}

} // namespace engine::thirteen
