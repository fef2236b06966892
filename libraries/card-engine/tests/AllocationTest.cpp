// The collection operations, the checker and the reduced finders run inside
// the tree search's play-outs: they must not touch the heap. This binary's
// global allocation functions count what the current thread allocates.

#include "TestCards.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/Generator.hpp"
#include "engine/thirteen/State.hpp"
#include "engine/thirteen/StateBuilder.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <vector>

namespace {

// One counter per thread, so allocations on other threads don't disturb a measurement. Tests take
// the difference of two readings, not the value itself.
thread_local long allocations = 0;

void* allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, but operator new must return a valid pointer even for size 0, so
    // one byte is asked for.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

} // namespace

// Replacing the global operators catches every new expression in the binary, including those
// inside the standard library's containers.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// The nothrow forms count too, but report failure by returning null where allocate() would throw.
void* operator new(std::size_t size, std::nothrow_t const&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, std::nothrow_t const&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
// Memory comes from malloc in all the forms above, so each delete form has to hand it to free.
// Releases are not counted.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::nothrow_t const&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::nothrow_t const&) noexcept {
    std::free(memory);
}

namespace {

using engine::core::CardCollection;
using engine::thirteen::Checker;
using engine::thirteen::find_optimized_tag;
using engine::thirteen::Generator;

// Runs the whole finder chain on random hands against fixed tables, with the counter read before
// and after. The fixed seed makes each run see the same hands.
TEST(Allocation, CollectionsCheckerAndReducedFindersNeverAllocate) {
    std::mt19937_64 random(99);
    // The 52 lowest bits, one for each card.
    std::uint64_t const deck = (std::uint64_t{1} << 52) - 1;
    // The tables differ in kind and size, from none at all through singles, pairs, a triple, four
    // of a kind and a run to three and four pairs in a row.
    CardCollection const tables[] = {CardCollection(),
                                     test::cards("5d"),
                                     test::cards("2d"),
                                     test::cards("6c 6d"),
                                     test::cards("2s 2c"),
                                     test::cards("9s 9c 9d"),
                                     test::cards("Js Jc Jd Jh"),
                                     test::cards("4c 5c 6d 7s"),
                                     test::cards("5c 5d 6c 6d 7c 7d"),
                                     test::cards("5c 5d 6c 6d 7c 7d 8c 8d")};
    // Adds up the results so that they are used, and serves as proof at the end that moves were
    // found at all.
    long reported = 0;
    long const before = allocations;
    for (int trial = 0; trial < 300; ++trial) {
        for (auto const& table : tables) {
            // Thirteen random cards outside the table, as in a play-out.
            std::uint64_t mask = 0;
            // A draw that hits a table card or one already held adds no bit, so the loop runs
            // until 13 different cards are in. The largest table has 8 cards, which leaves 44 to
            // choose from.
            while (engine::bitPopCount(mask) < 13) {
                mask |= (std::uint64_t{1} << (random() % 52)) & deck & ~table.getMask();
            }
            CardCollection const hand(mask);
            Generator const generator(hand, table);
            generator.findLegalMoves(
                [&](CardCollection const& move) {
                    // An empty move is a pass, which beats nothing, so it is let through
                    // separately.
                    reported += Checker::isGreaterThan(move, table) || move.isEmpty();
                    // For a pass the whole hand is tested instead.
                    reported += Checker::isCombination(move.isEmpty() ? hand : move);
                    reported += Checker::isBomb(move) + Checker::isTwos(move);
                    reported += hand.contain(move) + hand.intersect(move).getSize();
                    reported += engine::getCards<13>(move).size() + move[0].getIndex();
                },
                find_optimized_tag());
            CardCollection out;
            reported += static_cast<int>(Generator(hand).findInstantWinCombination(out, true));
        }
    }
    // Must come before the vector below, which allocates on purpose.
    EXPECT_EQ(allocations - before, 0);
    EXPECT_GT(reported, 0);

    // The counter itself works.
    std::vector<long> counted(static_cast<std::size_t>(reported % 7 + 1));
    // The vector has 1 to 7 elements and so needs exactly one block; a counter stuck at 0 would
    // fail here.
    EXPECT_EQ(allocations - before, 1);
}

// The search copies states and plays them out by the thousand on every
// thread: copies, moves and the finishing step stay off the heap.
TEST(Allocation, StateCopiesAndRandomPlayOutsNeverAllocate) {
    using engine::thirteen::PointMode;
    using engine::thirteen::State;
    std::vector<State> deals;
    for (auto const mode : {PointMode::Score, PointMode::Casino, PointMode::CountCard}) {
        // The bound is for the running total: a mode with value 0 fills the list to 30 deals, one
        // with value 1 to 60. Seeds start again at 1 for each mode.
        for (std::uint32_t seed = 1; deals.size() < 30 * (static_cast<unsigned>(mode) + 1);
             ++seed) {
            auto deal = engine::thirteen::StateBuilder(mode).setDealSeeds({seed, seed}).build();
            deal.checkInstantWin(true, deal.getNextPlayerIndex(), nullptr);
            // A deal decided by an instant win has no moves to play out, so the next seed is tried
            // instead.
            if (not deal.isOver()) {
                deals.push_back(deal);
            }
        }
    }
    State warmUp = deals.front(); // the thread's generator is made on its first move
    warmUp.playRandomMove();
    // Read after the deals are built, since growing their vector allocates.
    long const before = allocations;
    for (auto const& deal : deals) {
        for (int playOut = 0; playOut < 10; ++playOut) {
            // Each play-out starts from its own copy, leaving the deal unchanged for the next one.
            State state = deal;
            while (not state.isTerminal()) {
                state.playRandomMove();
            }
            // The loop ends on isTerminal(); the state must then count as over too.
            EXPECT_TRUE(state.isOver());
        }
    }
    EXPECT_EQ(allocations - before, 0);
}

} // namespace
