// Seeded play-outs and searches replay exactly. Digests recorded once pin the
// moves every position lists, the move each play-out step picks, the games
// and events that follow, and what a search grows from its seeds; any change
// to the move generator, the rules or the search that alters one of them
// shows here, however fast it made them.

#include "StateTestSupport.hpp"
#include "engine/thirteen/PlayOutEngine.hpp"
#include "gui/thirteen/Ai.hpp"
#include "mcts/detail/Random.hpp"

#include <bit>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::thirteen::SearchNode;

// FNV-1a over 64-bit words.
class Digest {
public:
    void add(std::uint64_t word) {
        for (int byte = 0; byte < 8; ++byte) {
            value_ = (value_ ^ ((word >> (8 * byte)) & 0xFF)) * 0x100000001B3ULL;
        }
    }
    void add(float value) { add(std::uint64_t{std::bit_cast<std::uint32_t>(value)}); }
    void add(std::string const& text) {
        for (char c : text) {
            add(std::uint64_t{static_cast<unsigned char>(c)});
        }
        add(std::uint64_t{0xFF});
    }
    void add(std::vector<test::Action> const& moves) {
        add(std::uint64_t{moves.size()});
        for (auto const& move : moves) {
            add(move.getCollection().getMask());
        }
    }
    void add(engine::StringMap const& map) {
        for (auto const& [key, value] : map) {
            add(key);
            add(value);
        }
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

// Deals as a new game makes them, from fixed seeds, leaving out those that
// win at once; the first lead must hold the Three of Spades.
std::vector<test::State> seededDeals(test::PointMode mode, std::uint32_t count) {
    std::vector<test::State> deals;
    for (std::uint32_t seed = 1; deals.size() < count; ++seed) {
        auto deal = test::StateBuilder(mode).setDealSeeds({seed * 7919u, seed * 104729u}).build();
        deal.checkInstantWin(true, deal.getNextPlayerIndex(), nullptr);
        if (not deal.isOver()) {
            deals.push_back(deal);
        }
    }
    return deals;
}

void seedSearchEngines(std::uint32_t seed) {
    engine::thirteen::detail::playOutEngine().seed(seed);
    mcts::detail::expansionEngine().seed(seed + 1);
    mcts::detail::redealEngine().seed(seed + 2);
}

struct PlayOutDigests {
    std::uint64_t moves;  // what each position lists, in order, and what was played
    std::uint64_t games;  // every final state
    std::uint64_t events; // the same moves replayed with events
    std::uint64_t moveCount;
};

PlayOutDigests playOut(test::PointMode mode) {
    engine::thirteen::detail::playOutEngine().seed(20240 + static_cast<unsigned>(mode));
    Digest moves;
    Digest games;
    Digest events;
    std::uint64_t moveCount = 0;
    for (auto const& deal : seededDeals(mode, 100)) {
        auto state = deal;
        auto replay = deal;
        while (not state.isTerminal()) {
            auto const seat = state.getNextPlayerIndex();
            moves.add(state.getLegalMoves(seat));
            moves.add(state.getPossibleMoves(seat));
            state.playRandomMove();
            moves.add(state.getLastCollection().getMask());
            test::StateEventList list;
            replay.applyAction(state.getLastAction(), list);
            for (auto const& event : test::withoutStates(test::record(list))) {
                events.add(std::uint64_t{event.id} << 32 | event.seat);
                events.add(std::uint64_t{event.passed} << 16 |
                           static_cast<unsigned>(event.ranking) << 8 |
                           static_cast<unsigned>(event.instantWin));
                for (auto const& collection : event.collections) {
                    events.add(collection.getMask());
                }
                events.add(event.points);
                events.add(event.change);
            }
            ++moveCount;
        }
        games.add(state.save());
        EXPECT_EQ(replay.save(), state.save());
    }
    return {moves.value(), games.value(), events.value(), moveCount};
}

// The whole tree, in pre-order: each node's move, seat, visits and reward.
void addTree(Digest& digest, SearchNode const& node) {
    digest.add(node.getAction().getCollection().getMask());
    digest.add(std::uint64_t{node.getPlayerIndex()} << 32 | node.getVisitCount());
    digest.add(node.getReward());
    digest.add(std::uint64_t{node.getChildrenCount()});
    for (unsigned child = 0; child < node.getChildrenCount(); ++child) {
        addTree(digest, *node.getChild(child));
    }
}

struct SearchDigests {
    std::uint64_t tree;
    std::uint64_t chosen; // the move the final selection returns
};

SearchDigests search(test::State const& position, std::uint32_t seed, unsigned playOuts) {
    seedSearchEngines(seed);
    engine::thirteen::TreeBuilder::TreeType tree;
    auto root = engine::thirteen::RandomizedNodeCreator().createNode(position);
    for (unsigned playOut = 0; playOut < playOuts; ++playOut) {
        tree.fourSteps(root);
    }
    Digest digest;
    addTree(digest, root);
    auto const* chosen = mcts::selection::SelectMaxChild<SearchNode>().select(root);
    return {digest.value(), chosen->getAction().getCollection().getMask()};
}

// A position some way into a seeded game.
test::State midGame(test::PointMode mode, int moves) {
    auto state = seededDeals(mode, 1).front();
    engine::thirteen::detail::playOutEngine().seed(77);
    for (int move = 0; move < moves && not state.isTerminal(); ++move) {
        state.playRandomMove();
    }
    return state;
}

TEST(SeededReplay, PlayOutsListPickAndScoreExactlyAsRecorded) {
    struct Expected {
        test::PointMode mode;
        PlayOutDigests digests;
    };
    Expected const cases[] = {
        {test::PointMode::Score,
         {5347364102922575038u, 12302215074745196536u, 4642575469943335275u, 6690}},
        {test::PointMode::Casino,
         {4849345027270732961u, 17490039955353198932u, 14834048930891289456u, 6499}},
        {test::PointMode::CountCard,
         {1522285726627217925u, 1550328404798170686u, 738791479019430483u, 6620}},
    };
    for (auto const& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.mode));
        auto const digests = playOut(expected.mode);
        EXPECT_EQ(digests.moves, expected.digests.moves);
        EXPECT_EQ(digests.games, expected.digests.games);
        EXPECT_EQ(digests.events, expected.digests.events);
        EXPECT_EQ(digests.moveCount, expected.digests.moveCount);
    }
}

TEST(SeededReplay, SearchesGrowTheRecordedTreesAndChooseTheRecordedMoves) {
    struct Expected {
        char const* name;
        test::State position;
        SearchDigests digests;
    };
    Expected const cases[] = {
        {"fresh deal",
         seededDeals(test::PointMode::CountCard, 1).front(),
         {9844410268141775320u, 9}},
        {"mid game", midGame(test::PointMode::CountCard, 17), {8023633200567072203u, 0}},
        {"score mode", midGame(test::PointMode::Score, 9), {4592897042146012212u, 0}},
    };
    for (auto const& expected : cases) {
        SCOPED_TRACE(expected.name);
        auto const digests = search(expected.position, 31337, 900);
        EXPECT_EQ(digests.tree, expected.digests.tree);
        EXPECT_EQ(digests.chosen, expected.digests.chosen);
    }
}

TEST(SeededReplay, ADecisionOfSeveralSearchesVotesForTheRecordedMove) {
    seedSearchEngines(4242);
    engine::thirteen::Parameter parameter;
    parameter.maxTimeOut = std::chrono::hours(1);
    parameter.threadCount = 1; // runs on this thread, with its seeded generators
    parameter.simulationCases = 3;
    parameter.maxPlayOuts = 300;
    auto const move = engine::thirteen::makeTreeBuilder(parameter).computeActions(
        seededDeals(test::PointMode::CountCard, 2).back(), {});
    EXPECT_EQ(move.getCollection().getMask(), 2065u); // 3♠ 4♠ 5♥
}

} // namespace
