// Generates the preset hand tables that a rigged deal draws seat 0's hand
// from. Everything comes from one fixed seed and a bounded draw that does not
// depend on the standard library's distributions, so the output is the same
// on every machine.
//
// Table A: 2400 distinct hands, each holding a sequence of four to seven
// ranks below the Two and either no Two or two or three; exactly one in
// twenty wins at the deal. Table B: 1290 distinct hands, each holding a four
// of a kind or three or four consecutive pairs below the Two, one in ten
// winning at the deal, plus ten of its hands that do not win repeated: 1300
// entries. No hand is in both tables.

#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/Generator.hpp"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::SizeType;
using engine::core::Card;
using engine::core::CardCollection;
using engine::core::CardRank;
using engine::core::CardSuit;

constexpr SizeType HandSize = 13;
constexpr SizeType AceRank = 11;
constexpr SizeType TwoRank = 12;

class Random {
public:
    // Uniform in [0, bound), by rejection so that no residue is favoured.
    SizeType below(SizeType bound) {
        std::uint64_t const limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t value = 0;
        do {
            value = engine_();
        } while (value >= limit);
        return static_cast<SizeType>(value % bound);
    }

    template <class T>
    void shuffle(std::vector<T>& values) {
        for (auto i = values.size(); i > 1; --i) {
            std::swap(values[i - 1], values[below(static_cast<SizeType>(i))]);
        }
    }

private:
    std::mt19937_64 engine_{20260101};
};

Card cardAt(SizeType rank, SizeType suit) {
    return Card(CardRank(rank), CardSuit(suit));
}

// Adds random cards below the Two (or of any rank) until the hand is full.
void fill(CardCollection& hand, Random& random, bool withTwos) {
    SizeType const deck = withTwos ? 52 : 48;
    while (hand.getSize() < HandSize) {
        hand.insert(Card(random.below(deck)));
    }
}

CardCollection drawSequenceHand(Random& random) {
    CardCollection hand;
    SizeType const length = 4 + random.below(4);
    SizeType const start = random.below(AceRank + 2 - length);
    for (SizeType rank = start; rank < start + length; ++rank) {
        hand.insert(cardAt(rank, random.below(4)));
    }
    SizeType const choice = random.below(10);
    SizeType const twos = choice < 6 ? 0 : choice < 8 ? 2 : 3;
    while (hand.intersect(CardRank::Two).getSize() < twos) {
        hand.insert(cardAt(TwoRank, random.below(4)));
    }
    fill(hand, random, false);
    return hand;
}

CardCollection drawBombHand(Random& random) {
    CardCollection hand;
    if (random.below(2) == 0) {
        hand.insert(CardRank(random.below(AceRank + 1)));
    } else {
        SizeType const pairs = 3 + random.below(2);
        SizeType const start = random.below(AceRank + 2 - pairs);
        for (SizeType rank = start; rank < start + pairs; ++rank) {
            SizeType const first = random.below(4);
            hand.insert(cardAt(rank, first), cardAt(rank, (first + 1 + random.below(3)) % 4));
        }
    }
    fill(hand, random, true);
    return hand;
}

bool winsAtTheDeal(CardCollection const& hand) {
    CardCollection out;
    return engine::thirteen::Generator(hand).findInstantWinCombination(out, true) !=
           engine::thirteen::InstantWin::None;
}

// Distinct hands not used before, `winning` of them instant wins.
template <class Draw>
std::vector<std::uint64_t> drawTable(Random& random, Draw draw, std::size_t size,
                                     std::size_t winning, std::set<std::uint64_t>& used) {
    std::vector<std::uint64_t> table;
    std::size_t wins = 0;
    while (table.size() < size) {
        auto const hand = draw(random);
        if (used.count(hand.getMask()) != 0) {
            continue;
        }
        bool const isWin = winsAtTheDeal(hand);
        if (isWin ? wins == winning : table.size() - wins == size - winning) {
            continue;
        }
        wins += isWin ? 1 : 0;
        used.insert(hand.getMask());
        table.push_back(hand.getMask());
    }
    return table;
}

void write(std::ostream& out, char const* name, std::vector<std::uint64_t> const& table) {
    out << "constinit std::array<std::uint64_t, " << table.size() << "> const " << name << " = {\n";
    for (std::size_t i = 0; i < table.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "0x%013llXULL,",
                      static_cast<unsigned long long>(table[i]));
        out << (i % 4 == 0 ? "    " : " ") << text << (i % 4 == 3 ? "\n" : "");
    }
    if (table.size() % 4 != 0) {
        out << '\n';
    }
    out << "};\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: preset-hands <output.cpp>\n";
        return 2;
    }
    Random random;
    std::set<std::uint64_t> used;
    auto tableA = drawTable(random, drawSequenceHand, 2400, 120, used);
    auto tableB = drawTable(random, drawBombHand, 1290, 130, used);
    std::size_t repeated = 0;
    for (std::size_t i = 0; repeated < 10; ++i) {
        if (not winsAtTheDeal(CardCollection(tableB[i]))) {
            tableB.push_back(tableB[i]);
            ++repeated;
        }
    }
    random.shuffle(tableA);
    random.shuffle(tableB);

    std::ofstream out(argv[1]);
    out << "// Generated by tools/preset-hands; do not edit.\n\n"
           "#include \"engine/thirteen/PresetHands.hpp\"\n\n"
           "namespace engine::thirteen {\n\n";
    write(out, "presetHandTableA", tableA);
    out << '\n';
    write(out, "presetHandTableB", tableB);
    out << "\n} // namespace engine::thirteen\n";
    return out ? 0 : 1;
}
