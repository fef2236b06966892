/*
 * Runs a Generator on a hand and a table and gathers what it reports, in order, as collections or
 * as short text. Tests write cards as text, and an empty table text stands for a lead.
 */
#pragma once

#include "TestCards.hpp"
#include "engine/thirteen/Generator.hpp"

#include <string>
#include <vector>

namespace test {

using Collections = std::vector<engine::core::CardCollection>;

template <class Tag>
Collections legalMoves(engine::core::CardCollection const& hand,
                       engine::core::CardCollection const& table, Tag tag) {
    Collections found;
    engine::thirteen::Generator(hand, table)
        .findLegalMoves(
            [&found](engine::core::CardCollection const& collection) {
                // The callback receives a reference, so the collection is copied into the vector
                // to outlast the call.
                found.push_back(collection);
            },
            tag);
    return found;
}

// The moves in short text, "pass" for the empty collection.
template <class Tag>
std::vector<std::string> legalMoves(std::string const& hand, std::string const& table, Tag tag) {
    return texts(legalMoves(cards(hand), cards(table), tag));
}

// A pass counts as size 0.
inline std::vector<unsigned> sizesOf(Collections const& collections) {
    std::vector<unsigned> sizes;
    for (auto const& collection : collections) {
        sizes.push_back(collection.getSize());
    }
    return sizes;
}

} // namespace test
