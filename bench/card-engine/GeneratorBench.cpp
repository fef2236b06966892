// Move generation and instant-win detection on random 13-card hands.
// The tree search's play-outs call the reduced generation once per move.

#include "engine/core/CardCollection.hpp"
#include "engine/thirteen/Generator.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using engine::SizeType;
using engine::core::CardCollection;
using engine::core::CardRank;
using engine::thirteen::find_all_tag;
using engine::thirteen::find_optimized_tag;
using engine::thirteen::Generator;

// The low 52 bits, one for each card of the deck; a complement must be masked with it, or the 12
// unused high bits would count as cards.
constexpr std::uint64_t DeckMask = (std::uint64_t{1} << 52) - 1;

// PlayOut must stay last: the mix picks one of the four values before it by number.
enum class Table { FreeLead, Single, Pair, Sequence, PlayOut };

struct Deal {
    CardCollection hand;
    CardCollection table;
};

// Shuffles the cards of the mask and keeps the first `count`. When the mask holds fewer, all of
// them are drawn, so callers that need an exact size check it.
CardCollection drawFrom(std::uint64_t from, SizeType count, std::mt19937& random) {
    auto cards = engine::getAllCards(CardCollection(from));
    std::shuffle(cards.begin(), cards.end(), random);
    CardCollection drawn;
    for (SizeType k = 0; k < count && k < cards.size(); ++k) {
        drawn.insert(cards[k]);
    }
    return drawn;
}

// Builds the cards to beat from `rest`, the cards outside the hand, so hand and table never share
// a card. A kind that the random choice cannot form breaks out of the switch and is tried again
// with new numbers.
CardCollection tableFrom(Table kind, std::uint64_t rest, std::mt19937& random) {
    for (;;) {
        switch (kind) {
        case Table::FreeLead:
            return CardCollection();
        case Table::Single:
            return drawFrom(rest, 1, random);
        case Table::Pair: {
            auto const atRank = CardCollection(rest).intersect(CardRank(random() % 13));
            // The hand may hold three or four cards of this rank, leaving too few for a pair.
            if (atRank.getSize() >= 2) {
                return drawFrom(atRank.getMask(), 2, random);
            }
            break;
        }
        case Table::Sequence: {
            SizeType const length = 3 + random() % 3;
            // The highest rank used is 11, so rank 12 never enters a sequence: with length 3,
            // `lowest` runs from 0 to 9, and 9 gives ranks 9, 10 and 11.
            SizeType const lowest = random() % (12 - length + 1);
            CardCollection sequence;
            for (SizeType rank = lowest; rank < lowest + length; ++rank) {
                sequence.insert(
                    drawFrom(CardCollection(rest).intersect(CardRank(rank)).getMask(), 1, random));
            }
            // A rank with no card left adds nothing, so a gap shows up as a short collection and
            // the whole sequence is drawn again.
            if (sequence.getSize() == length) {
                return sequence;
            }
            break;
        }
        case Table::PlayOut:
            // The remainder is 0 to 3, FreeLead to Sequence, so the call goes only one level deep.
            return tableFrom(static_cast<Table>(random() % 4), rest, random);
        }
    }
}

// Play-out hands shrink as the game goes on: any size from 1 to 13.
std::vector<Deal> makeDeals(Table kind) {
    // The fixed seed gives the same deals on every run, so the reduced and the full generation are
    // timed on equal hands for the same kind of table.
    std::mt19937 random(2024);
    std::vector<Deal> deals;
    for (int k = 0; k < 4096; ++k) {
        SizeType const size = kind == Table::PlayOut ? 1 + random() % 13 : 13;
        CardCollection const hand = drawFrom(DeckMask, size, random);
        deals.push_back({hand, tableFrom(kind, DeckMask & ~hand.getMask(), random)});
    }
    return deals;
}

template <class Tag>
void generate(benchmark::State& state, Table kind) {
    auto const deals = makeDeals(kind);
    std::size_t next = 0;
    std::int64_t moves = 0;
    for (auto _ : state) {
        // Masking wraps the index only because there are 4096 deals, a power of two: 4096 & 4095
        // is 0 again. Another count must keep to that, or some deals would be skipped.
        Deal const& deal = deals[next++ & (deals.size() - 1)];
        Generator(deal.hand, deal.table)
            .findLegalMoves(
                [&moves](CardCollection const& move) {
                    // Keeps the compiler from dropping the work of producing a move that nothing
                    // else reads.
                    benchmark::DoNotOptimize(move);
                    ++moves;
                },
                Tag());
    }
    // An item is one whole generation, not one move; the counter below gives the average number of
    // moves found per generation.
    state.SetItemsProcessed(state.iterations());
    state.counters["moves"] =
        benchmark::Counter(static_cast<double>(moves) / static_cast<double>(state.iterations()));
}

void reducedFreeLead(benchmark::State& state) {
    generate<find_optimized_tag>(state, Table::FreeLead);
}
void reducedSingle(benchmark::State& state) {
    generate<find_optimized_tag>(state, Table::Single);
}
void reducedPair(benchmark::State& state) {
    generate<find_optimized_tag>(state, Table::Pair);
}
void reducedSequence(benchmark::State& state) {
    generate<find_optimized_tag>(state, Table::Sequence);
}
void reducedPlayOut(benchmark::State& state) {
    generate<find_optimized_tag>(state, Table::PlayOut);
}
void fullFreeLead(benchmark::State& state) {
    generate<find_all_tag>(state, Table::FreeLead);
}
void fullSingle(benchmark::State& state) {
    generate<find_all_tag>(state, Table::Single);
}
void fullPair(benchmark::State& state) {
    generate<find_all_tag>(state, Table::Pair);
}
void fullSequence(benchmark::State& state) {
    generate<find_all_tag>(state, Table::Sequence);
}

BENCHMARK(reducedFreeLead)->Name("Generator/Reduced/FreeLead");
BENCHMARK(reducedSingle)->Name("Generator/Reduced/Single");
BENCHMARK(reducedPair)->Name("Generator/Reduced/Pair");
BENCHMARK(reducedSequence)->Name("Generator/Reduced/Sequence");
BENCHMARK(reducedPlayOut)->Name("Generator/Reduced/PlayOutMix");
BENCHMARK(fullFreeLead)->Name("Generator/Full/FreeLead");
BENCHMARK(fullSingle)->Name("Generator/Full/Single");
BENCHMARK(fullPair)->Name("Generator/Full/Pair");
BENCHMARK(fullSequence)->Name("Generator/Full/Sequence");

void instantWin(benchmark::State& state) {
    // This kind gives full 13-card hands, and the empty tables that come with them are not used.
    auto const deals = makeDeals(Table::FreeLead);
    std::size_t next = 0;
    for (auto _ : state) {
        CardCollection out;
        auto const kind =
            Generator(deals[next++ & (deals.size() - 1)].hand).findInstantWinCombination(out, true);
        benchmark::DoNotOptimize(kind);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(instantWin)->Name("Generator/InstantWin/DealtHand");

std::vector<std::uint64_t> randomMasks() {
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> masks(1024);
    for (auto& mask : masks) {
        // The extra random bit keeps a mask from being empty, since an empty one has no lowest set
        // bit to scan for.
        mask = (random() & DeckMask) | 1ULL << (random() % 52);
    }
    return masks;
}

void popCount(benchmark::State& state) {
    auto const masks = randomMasks();
    std::size_t next = 0;
    for (auto _ : state) {
        // 1023 is the number of masks less one, so the index wraps without a division that would
        // weigh on so short an operation.
        benchmark::DoNotOptimize(engine::bitPopCount(masks[next++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(popCount)->Name("Bits/bitPopCount");

void scanForward(benchmark::State& state) {
    auto const masks = randomMasks();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::bitScanForward(masks[next++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(scanForward)->Name("Bits/bitScanForward");

} // namespace
