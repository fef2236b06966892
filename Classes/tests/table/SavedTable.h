#pragma once

// The save file as the next launch would read it, read as bytes (so that it
// can be read from inside a write) or through a launched store: the held
// count-card game and the four seats' chips. And the rule that ties
// them: every seat's chips are its chips at the deal plus its points in the
// saved state at the table's stake.

#include "UXData.h"
#include "components/DataIds.h"
#include "components/FileCipher.h"
#include "components/GameData.h"
#include "components/Preferences.h"
#include "engine/thirteen/State.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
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

// A seat's balance as the document holds it (0 when absent); the user's
// must carry its tag.
inline long long storedBalance(const nlohmann::json& document, unsigned int seat) {
    const std::string key = "19___" + std::to_string(seat);
    if (!document.contains(key)) {
        return 0;
    }
    std::string text = document.at(key).get<std::string>();
    if (seat == 0) {
        const std::size_t underscore = text.find('_');
        EXPECT_NE(underscore, std::string::npos);
        const std::string amount = text.substr(0, underscore);
        EXPECT_EQ(text.substr(underscore + 1), kartoval::Preferences::makeMoneyTag(amount));
        text = amount;
    }
    return std::stoll(text);
}

// The store's file once every write so far has landed; throws (failing the
// test) when it does not unscramble and parse.
inline SavedTable readSavedTable(kartoval::Preferences& store, const kartoval::FileCipher& cipher) {
    store.waitForWrites();
    std::ifstream in(store.getSaveFilePath(), std::ios::binary);
    const std::string scrambled{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    const nlohmann::json document = nlohmann::json::parse(cipher.getDecryptSave(scrambled));
    SavedTable table;
    for (unsigned int seat = 0; seat < 4; ++seat) {
        table.chips[seat] = storedBalance(document, seat);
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
