/*
 * Builds the texts from the bottom up: a collection joins its cards, and a card joins its rank and
 * suit. Ranks and suits are stored by play order while the text tables are in natural order, so
 * each lookup converts the index back first.
 */
#pragma once

// Display texts of ranks, suits, cards and collections.

#include "engine/core/CardCollection.hpp"

#include <array>
#include <string>
#include <string_view>

namespace engine {

template <class RankOrder>
std::string getDescription(core::ordered::CardRank<RankOrder> rank) {
    static std::array<std::string const, 13> const names = {
        "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // Play index 0 converts to natural index 2 and gives "3", and 11 converts to 0 and gives "A".
    // An index of 13 or more makes the conversion throw before the table is read.
    return names[RankOrder::convertFromOrder(rank.getIndex())];
}

template <class SuitOrder>
std::string getDescription(core::ordered::CardSuit<SuitOrder> suit) {
    static std::array<std::string const, 4> const symbols = {"\u2660", "\u2663", "\u2666",
                                                             "\u2665"};
    return symbols[SuitOrder::convertFromOrder(suit.getIndex())];
}

template <class RankOrder, class SuitOrder>
std::string getDescription(core::ordered::Card<RankOrder, SuitOrder> card) {
    return getDescription(card.getRank()) + getDescription(card.getSuit());
}

template <class RankOrder, class SuitOrder>
std::string getDescription(core::ordered::CardCollection<RankOrder, SuitOrder> const& collection) {
    if (collection.isEmpty()) {
        return "empty";
    }
    std::string text;
    for (auto const& card : getAllCards(collection)) {
        // The separator goes before every card but the first, so the text has no trailing blank.
        if (not text.empty()) {
            text += ' ';
        }
        text += getDescription(card);
    }
    return text;
}

} // namespace engine
