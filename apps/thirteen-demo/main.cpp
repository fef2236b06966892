// thirteen-demo [--seed N]
// Deals four hands and prints, for each, its cards, its legal leads (the
// reduced set the computer players search, and the size of the full set the
// hints offer) and its instant win.

#include "engine/core/Description.hpp"
#include "engine/thirteen/Generator.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::core::Card;
using engine::core::CardCollection;
using engine::thirteen::find_all_tag;
using engine::thirteen::find_optimized_tag;
using engine::thirteen::Generator;
using engine::thirteen::InstantWin;

// The table is indexed by the enumerator's numeric value, so its order must follow the declaration
// of InstantWin; a kind added in the middle there needs its text at the same place here. A value
// past the end gives "unknown" instead of reading outside the array.
char const* nameOf(InstantWin kind) {
    static constexpr char const* names[] = {"none",
                                            "four threes",
                                            "three sequential pairs",
                                            "dragon head",
                                            "six pairs",
                                            "five sequential pairs",
                                            "six sequential pairs",
                                            "four triples",
                                            "two fours",
                                            "four twos",
                                            "twelve of one colour"};
    auto const index = static_cast<std::size_t>(kind);
    return index < std::size(names) ? names[index] : "unknown";
}

// Draws a random seed first, so a run without arguments still has one to use. An argument other
// than --seed, or a --seed with nothing after it, makes the result false. When the flag is
// repeated, the last value wins.
bool parseSeed(int argc, char** argv, std::mt19937::result_type& seed) {
    seed = std::random_device()();
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--seed") == 0 && k + 1 < argc) {
            char* end = nullptr;
            // The increment steps onto the value, so argv[k] in the check below is the number's
            // text and the loop then moves on to the next flag.
            unsigned long const value = std::strtoul(argv[++k], &end, 10);
            // The first test catches text without digits, such as "abc"; the second catches a
            // tail, such as the x in "12x".
            if (end == argv[k] || *end != '\0') {
                return false;
            }
            seed = static_cast<std::mt19937::result_type>(value);
        } else {
            return false;
        }
    }
    return true;
}

// Shuffles the card numbers 0 to 51 and cuts the deck into blocks of 13: positions 0 to 12 go to
// seat 0 and 39 to 51 to seat 3. No card is dealt twice, because the deck holds each number once.
std::array<CardCollection, 4> deal(std::mt19937& random) {
    std::array<unsigned, 52> deck;
    std::iota(deck.begin(), deck.end(), 0u);
    std::shuffle(deck.begin(), deck.end(), random);
    std::array<CardCollection, 4> hands;
    for (unsigned k = 0; k < deck.size(); ++k) {
        hands[k / 13].insert(Card(deck[k]));
    }
    return hands;
}

void printHand(unsigned seat, CardCollection const& hand) {
    Generator const generator(hand);
    std::vector<CardCollection> reduced;
    // The reduced leads are stored because they are printed one by one below; of the full set only
    // the count is needed, so its callback ignores the cards.
    generator.findLegalMoves([&reduced](CardCollection const& lead) { reduced.push_back(lead); },
                             find_optimized_tag());
    std::size_t fullCount = 0;
    generator.findLegalMoves([&fullCount](CardCollection const&) { ++fullCount; }, find_all_tag());
    CardCollection shown;
    InstantWin const instantWin = generator.findInstantWinCombination(shown, true);

    std::cout << "Seat " << seat << ": " << engine::getDescription(hand) << '\n';
    std::cout << "  leads: " << reduced.size() << " reduced, " << fullCount << " in full\n";
    for (auto const& lead : reduced) {
        std::cout << "    " << engine::getDescription(lead) << '\n';
    }
    std::cout << "  instant win: " << nameOf(instantWin);
    // The cards in shown are read only when a win was found.
    if (instantWin != InstantWin::None) {
        std::cout << " (" << engine::getDescription(shown) << ')';
    }
    std::cout << "\n\n";
}

} // namespace

int main(int argc, char** argv) {
    std::mt19937::result_type seed = 0;
    if (not parseSeed(argc, argv, seed)) {
        std::cerr << "usage: thirteen-demo [--seed N]\n";
        return 2;
    }
    std::mt19937 random(seed);
    // The seed is printed even when it was drawn at random, so that passing it back with --seed
    // repeats the deal.
    std::cout << "Deal with seed " << seed << "\n\n";
    auto const hands = deal(random);
    for (unsigned seat = 0; seat < hands.size(); ++seat) {
        printHand(seat, hands[seat]);
    }
    return 0;
}
