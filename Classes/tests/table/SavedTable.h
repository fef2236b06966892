#pragma once

// The save file as the next launch would read it, without a store (so it
// can be read from inside a write, or by the parent of a killed table): the
// held count-card game and the four seats' chips. And the rule that ties
// them: every seat's chips are its chips at the deal plus its points in the
// saved state at the table's stake.

#include "UXData.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/GameData.h"
#include "components/Preferences.h"
#include "engine/thirteen/State.hpp"
#include "storage/KillHelpers.h"

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tabletest {

struct SavedTable {
    std::optional<engine::thirteen::State> state; // none when no game reads back
    std::array<long long, 4> chips{};
    bool waiting = false; // data id 20

    // The points of the saved state at the stake, added to the chips at its deal.
    bool chipsFollowTheState(const std::array<long long, 4>& atTheDeal, long long stake) const {
        if (!state) {
            return false;
        }
        for (unsigned int seat = 0; seat < 4; ++seat) {
            const auto won = std::llround(static_cast<double>(state->getPoints(seat)) *
                                          static_cast<double>(stake));
            if (chips[seat] != atTheDeal[seat] + won) {
                return false;
            }
        }
        return true;
    }
};

// Throws (failing the test) when the file does not unscramble and parse.
inline SavedTable readSavedTable(const kartoval::FileCipher& cipher, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string scrambled{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    const nlohmann::json document = nlohmann::json::parse(cipher.getDecryptSave(scrambled));
    SavedTable table;
    for (unsigned int seat = 0; seat < 4; ++seat) {
        table.chips[seat] = gametest::storedBalance(document, seat);
    }
    table.waiting = document.value("20", "0") == "1";
    kartoval::GameData game;
    if (game.parseThirteen(document.value("21", "")) && game.getThirteenState()) {
        table.state = *game.getThirteenState();
    }
    return table;
}

// The same as a launched store reads it (the store's handler registered).
inline SavedTable readLaunched(const kartoval::Preferences& store) {
    SavedTable table;
    for (unsigned int seat = 0; seat < 4; ++seat) {
        table.chips[seat] = ux::get<kartoval::data::MoneyInfo>(seat);
    }
    table.waiting = ux::get<kartoval::data::CountCardGameWaitingInfo>();
    const kartoval::GameData* game = store.getLastSavedGame(engine::thirteen::PointMode::CountCard);
    if (game && game->getThirteenState()) {
        table.state = *game->getThirteenState();
    }
    return table;
}

} // namespace tabletest
