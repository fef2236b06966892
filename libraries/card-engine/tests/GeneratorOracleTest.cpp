// The generator against the checker on random hands and tables: the full set
// is exactly the set of the hand's subsets that the checker accepts, and the
// reduced set offers nothing the checker refuses.

#include "GeneratorTestSupport.hpp"
#include "engine/thirteen/Checker.hpp"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::SizeType;
using engine::core::Card;
using engine::core::CardCollection;
using engine::core::CardRank;
using engine::thirteen::Checker;
using engine::thirteen::find_all_tag;
using engine::thirteen::find_optimized_tag;
using Masks = std::vector<std::uint64_t>;

// One bit for each of the 52 cards. Masking with it keeps the complement of a hand from setting
// bits that stand for no card.
constexpr std::uint64_t DeckMask = (std::uint64_t{1} << 52) - 1;

// The numeric values offset the random seed and index the table in `kindName`, so a new kind must
// be added there in the same position.
enum class TableKind { FreeLead, Single, Pair, Triple, Four, Sequence, DoubleSequence };

// Hand and table draws share one seeded generator, so a trial depends on all draws before it.
// Adding or reordering a draw changes every later hand.
class Dealer {
public:
    explicit Dealer(unsigned seed) : random_(seed) {}

    // Half the hands are any 13 cards; the other half are drawn from a few
    // neighbouring ranks, so that pairs, fours and runs of pairs are common.
    CardCollection hand() {
        if (random_() % 2 == 0) {
            return draw(DeckMask, 13);
        }
        // Four to eight ranks, placed so that the highest is at most rank 12: with a width of 4,
        // `lowest` is 0 to 9 and the top rank at most 12. Even four ranks offer 16 cards, enough
        // for the 13 that may be drawn.
        SizeType const width = 4 + random_() % 5;
        SizeType const lowest = random_() % (14 - width);
        std::uint64_t ranks = 0;
        for (SizeType rank = lowest; rank < lowest + width; ++rank) {
            ranks |= CardRank(rank).getMask();
        }
        return draw(ranks, 6 + random_() % 8);
    }

    // The table is drawn from cards outside the hand. An attempt fails when the chosen ranks have
    // too few cards left, so it is repeated up to 50 times before the caller is told there is no
    // table.
    std::optional<CardCollection> table(TableKind kind, CardCollection const& hand) {
        std::uint64_t const rest = DeckMask & ~hand.getMask();
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (auto table = tryTable(kind, rest)) {
                return table;
            }
        }
        return std::nullopt;
    }

private:
    std::optional<CardCollection> tryTable(TableKind kind, std::uint64_t rest) {
        switch (kind) {
        case TableKind::FreeLead:
            return CardCollection();
        case TableKind::Single:
            return draw(rest, 1);
        case TableKind::Pair:
            return sameRank(rest, 2);
        case TableKind::Triple:
            return sameRank(rest, 3);
        case TableKind::Four:
            return sameRank(rest, 4);
        case TableKind::Sequence:
            // Three to six ranks, and in about one case of four up to five more, so long sequences
            // of up to eleven turn up too.
            return run(rest, 3 + random_() % 4 + (random_() % 4 == 0 ? random_() % 6 : 0), 1);
        case TableKind::DoubleSequence:
            return run(rest, 3 + random_() % 4, 2);
        }
        return std::nullopt;
    }

    // Returns fewer than `count` cards if `from` has fewer, so callers that need an exact number
    // check the size first.
    CardCollection draw(std::uint64_t from, SizeType count) {
        auto cards = engine::getAllCards(CardCollection(from));
        std::shuffle(cards.begin(), cards.end(), random_);
        CardCollection drawn;
        for (SizeType k = 0; k < count && k < cards.size(); ++k) {
            drawn.insert(cards[k]);
        }
        return drawn;
    }

    // A four is possible only for a rank of which the hand holds no card, which is why a single
    // attempt often fails.
    std::optional<CardCollection> sameRank(std::uint64_t rest, SizeType count) {
        CardRank const rank(random_() % 13);
        CardCollection const available = CardCollection(rest).intersect(rank);
        if (available.getSize() < count) {
            return std::nullopt;
        }
        return draw(available.getMask(), count);
    }

    // `ranks` consecutive ranks below the Two, `perRank` cards of each.
    std::optional<CardCollection> run(std::uint64_t rest, SizeType ranks, SizeType perRank) {
        // Keeps the unsigned divisor below from reaching zero or wrapping. With 12 ranks it is 1,
        // so the run can start only at the lowest rank.
        if (ranks > 12) {
            return std::nullopt;
        }
        SizeType const lowest = random_() % (13 - ranks);
        CardCollection table;
        for (SizeType rank = lowest; rank < lowest + ranks; ++rank) {
            CardCollection const available = CardCollection(rest).intersect(CardRank(rank));
            if (available.getSize() < perRank) {
                return std::nullopt;
            }
            table.insert(draw(available.getMask(), perRank));
        }
        return table;
    }

    std::mt19937 random_;
};

Masks acceptedSubsets(CardCollection const& hand, CardCollection const& table) {
    Masks accepted;
    std::uint64_t const handMask = hand.getMask();
    // Subtracting one and masking steps to the next smaller subset, so each non-empty one is
    // visited once. For hand bits 101 the steps are 101, 100, 001, and then zero ends the loop.
    // Thirteen cards give at most 8191 subsets.
    for (std::uint64_t subset = handMask; subset != 0; subset = (subset - 1) & handMask) {
        CardCollection const play(subset);
        // An empty table is a free lead, where any valid combination will do; otherwise the play
        // has to beat the table.
        if (table.isEmpty() ? Checker::isCombination(play) : Checker::isLessThan(table, play)) {
            accepted.push_back(subset);
        }
    }
    std::sort(accepted.begin(), accepted.end());
    return accepted;
}

// The plays of a generator's report, after checking that the pass leads
// whenever there is a table to beat.
template <class Tag>
Masks reportedPlays(CardCollection const& hand, CardCollection const& table, Tag tag) {
    auto const moves = test::legalMoves(hand, table, tag);
    Masks plays;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        if (k == 0 && not table.isEmpty()) {
            EXPECT_TRUE(moves[k].isEmpty()) << "the pass must come first";
            continue;
        }
        EXPECT_FALSE(moves[k].isEmpty()) << "a pass out of place";
        plays.push_back(moves[k].getMask());
    }
    std::sort(plays.begin(), plays.end());
    // Without this, a play reported twice would leave a surplus copy in the difference and look
    // like one the checker refuses.
    plays.erase(std::unique(plays.begin(), plays.end()), plays.end());
    return plays;
}

// Shows at most five plays, to keep failure messages readable.
std::string describe(Masks const& masks) {
    std::string text;
    for (std::size_t k = 0; k < masks.size() && k < 5; ++k) {
        text += "[" + test::text(CardCollection(masks[k])) + "] ";
    }
    return text;
}

// Both lists must be sorted in ascending order, as `acceptedSubsets` and `reportedPlays` leave
// them.
Masks difference(Masks const& from, Masks const& without) {
    Masks result;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(),
                        std::back_inserter(result));
    return result;
}

class GeneratorOracle : public testing::TestWithParam<TableKind> {};

TEST_P(GeneratorOracle,
       FullSetIsExactlyWhatTheCheckerAcceptsAndReducedSetIsInsideButNeverEmptyAlone) {
    constexpr int Trials = 500;
    // Each kind gets its own fixed seed, so a kind can be run alone and still see the same hands.
    Dealer dealer(1234 + static_cast<unsigned>(GetParam()));
    int checked = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        CardCollection const hand = dealer.hand();
        auto const table = dealer.table(GetParam(), hand);
        if (not table) {
            continue;
        }
        ++checked;
        SCOPED_TRACE("hand " + test::text(hand) + ", table " + test::text(*table));
        Masks const accepted = acceptedSubsets(hand, *table);
        Masks const full = reportedPlays(hand, *table, find_all_tag());
        Masks const reduced = reportedPlays(hand, *table, find_optimized_tag());

        // The two differences between `accepted` and `full` together prove equality. For the
        // reduced set only the refused side is checked, as it may leave plays out.
        Masks const missing = difference(accepted, full);
        ASSERT_TRUE(missing.empty()) << "full set misses " << describe(missing);
        Masks const refused = difference(full, accepted);
        ASSERT_TRUE(refused.empty()) << "full set offers " << describe(refused);
        Masks const reducedRefused = difference(reduced, accepted);
        ASSERT_TRUE(reducedRefused.empty()) << "reduced set offers " << describe(reducedRefused);
        // Whether a pass could have beaten the table is read from the reduced set.
        ASSERT_EQ(reduced.empty(), full.empty())
            << "the reduced set offers nothing against " << describe(full);
    }
    // Trials without a table are skipped, so more than 250 must have been checked for the result
    // to mean anything.
    EXPECT_GT(checked, Trials / 2);
}

std::string kindName(testing::TestParamInfo<TableKind> const& info) {
    constexpr char const* names[] = {"FreeLead", "Single",   "Pair",          "Triple",
                                     "Four",     "Sequence", "DoubleSequence"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(RandomHands, GeneratorOracle,
                         testing::Values(TableKind::FreeLead, TableKind::Single, TableKind::Pair,
                                         TableKind::Triple, TableKind::Four, TableKind::Sequence,
                                         TableKind::DoubleSequence),
                         kindName);

} // namespace
