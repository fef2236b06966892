/*
 * Converts between short card texts and the engine's cards, in both directions. card() parses one
 * word and throws on one it can't match, cards() splits a text on whitespace and inserts what
 * card() makes of each word, and text() and texts() turn collections back into strings. Parser and
 * printer each hold their own rank and suit tables; the two copies must keep the same order,
 * because a position in them is used as the engine's index.
 */
#pragma once

// Short card texts for tests: a rank (3-10, J, Q, K, A, 2) and a suit letter
// (s, c, d, h), blank-separated, for example "10d Qs 2h".

#include "engine/core/CardCollection.hpp"

#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace test {

inline engine::core::Card card(std::string_view text) {
    static constexpr std::string_view ranks[] = {"3", "4", "5", "6", "7", "8", "9",
                                                 "10", "J", "Q", "K", "A", "2"};
    static constexpr std::string_view suits = "scdh";
    if (text.size() < 2) {
        throw std::invalid_argument("bad card text");
    }
    // The last character is the suit and all before it the rank, so "10d" splits into "10" and
    // 'd'.
    auto const rankText = text.substr(0, text.size() - 1);
    auto const suit = suits.find(text.back());
    for (unsigned rank = 0; rank < 13; ++rank) {
        // Testing the suit here keeps npos from ever being cast to a suit index.
        if (ranks[rank] == rankText && suit != std::string_view::npos) {
            return engine::core::Card(engine::core::CardRank(rank),
                                      engine::core::CardSuit(static_cast<unsigned>(suit)));
        }
    }
    throw std::invalid_argument("bad card text");
}

inline engine::core::CardCollection cards(std::string const& text) {
    engine::core::CardCollection collection;
    std::istringstream stream(text);
    std::string word;
    while (stream >> word) {
        collection.insert(card(word));
    }
    return collection;
}

// The same short form back, ascending, for readable failure messages.
inline std::string text(engine::core::CardCollection const& collection) {
    static constexpr std::string_view ranks[] = {"3", "4", "5", "6", "7", "8", "9",
                                                 "10", "J", "Q", "K", "A", "2"};
    static constexpr std::string_view suits = "scdh";
    // The empty collection gets a word of its own, so a pass stays visible in a failure message.
    if (collection.isEmpty()) {
        return "pass";
    }
    std::string result;
    for (auto const& c : engine::getAllCards(collection)) {
        if (not result.empty()) {
            result += ' ';
        }
        result += ranks[c.getRank().getIndex()];
        result += suits[c.getSuit().getIndex()];
    }
    return result;
}

inline std::vector<std::string> texts(std::vector<engine::core::CardCollection> const& list) {
    std::vector<std::string> result;
    for (auto const& collection : list) {
        result.push_back(text(collection));
    }
    return result;
}

} // namespace test
