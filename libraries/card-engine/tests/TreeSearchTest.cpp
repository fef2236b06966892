/*
 * Tests the tree search from the bottom up on the stone game: nodes, scoring, the selection
 * strategies, whole searches, the vote between searches, and the builder that combines them.
 * rootWithChildren() fabricates statistics so that selection can be checked against hand-computed
 * values. ReportingFinalSelection copies the root's counters out at the end of a search, which
 * lets the Tree tests count play-outs exactly. Searches are random, so the tests assert counts or
 * moves that don't depend on the draw.
 */
#include "ToyGame.hpp"
#include "mcts/Tree.hpp"
#include "mcts/TreeBuilder.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test::Pile;
using test::PileNode;
using test::Take;

PileNode rootOf(Pile const& pile) {
    return test::PileNodeCreator().createNode(pile);
}

TEST(Node, ExpandsEachMoveOnceInShuffledOrderAndRecordsWhoMoved) {
    // Five stones, seat 1 to move and up to three per turn: three moves, each made by seat 1 and
    // leaving seat 2 next.
    PileNode root = rootOf(Pile(5, 1, 3));
    EXPECT_TRUE(root.isRoot());
    EXPECT_FALSE(root.isExpanded());
    std::vector<unsigned> taken;
    for (int child = 0; child < 3; ++child) {
        PileNode* node = root.expand();
        EXPECT_EQ(node->getParent(), &root);
        EXPECT_EQ(node->getPlayerIndex(), 1u);
        EXPECT_EQ(node->getState().getStones(), 5 - node->getAction().stones);
        EXPECT_EQ(node->getState().getNextPlayerIndex(), 2u);
        taken.push_back(node->getAction().stones);
    }
    EXPECT_TRUE(root.isExpanded());
    // Expansion order is shuffled, so only the sorted set of moves can be compared.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<unsigned>{1, 2, 3}));
    // The total includes the root itself: 1 + 3 = 4.
    EXPECT_EQ(root.getTotalChildrenCount(), 4u);
    EXPECT_EQ(root.getMaxChildrenCount(), 3u);
    // Children never move: the first child's address is stable.
    EXPECT_EQ(root.getChild(0)->getParent(), &root);
}

// The expected texts are regular expressions matched against the failed assertion, hence the
// escaped parentheses. Rewording an asserted condition in the search code means updating them
// here.
TEST(NodeDeathTest, BrokenInvariantsAbortWithTheirExpression) {
    // One stone allows one move, so the first expand() completes the root and the second must
    // abort.
    EXPECT_DEATH(
        {
            PileNode root = rootOf(Pile(1));
            root.expand();
            root.expand();
        },
        "not isExpanded\\(\\)");
    EXPECT_DEATH(
        {
            PileNode root = rootOf(Pile(0));
            root.expand();
        },
        "not actions_.empty\\(\\)");
    EXPECT_DEATH((void)rootOf(Pile(3)).getParent(), "not isRoot\\(\\)");
    // The root was never expanded, so there is no child to choose.
    EXPECT_DEATH(
        {
            PileNode root = rootOf(Pile(3));
            test::PileFinalSelection().select(root);
        },
        "bestChild != nullptr");
}

TEST(ApproxSigmoid, MapsIntoTheOpenUnitIntervalWithZeroInTheMiddle) {
    using mcts::normalizer::ApproxSigmoid;
    // The three exact points fit 0.5 + x / (2 * (1 + |x|)): for -3 that is 0.5 - 3/8 = 0.125.
    EXPECT_FLOAT_EQ(ApproxSigmoid::normalize(0.0f), 0.5f);
    EXPECT_FLOAT_EQ(ApproxSigmoid::normalize(1.0f), 0.75f);
    EXPECT_FLOAT_EQ(ApproxSigmoid::normalize(-3.0f), 0.125f);
    EXPECT_GT(ApproxSigmoid::normalize(-1000.0f), 0.0f);
    EXPECT_LT(ApproxSigmoid::normalize(1000.0f), 1.0f);
}

TEST(MaximizeRewardDifference, CreditsEachNodeForTheSeatThatMovedAndTheRootWithAVisitOnly) {
    PileNode root = rootOf(Pile(4, 0));
    PileNode* child = root.expand();        // seat 0 moved
    PileNode* grandchild = child->expand(); // seat 1 moved
    // Seat 0 takes the last stone: it wins 2 and the others lose 1. Each
    // value is the seat's reward plus the lowest reward of the others.
    Pile finalPile(1, 0);
    // The finished position is passed separately from the node, as after a play-out that ran on
    // past the tree; the grandchild's own pile need not be empty.
    finalPile.applyAction(Take{1});
    test::PileBackpropagation().update(*grandchild, finalPile);
    using mcts::normalizer::ApproxSigmoid;
    // Seat 0 gets 2 - 1 = 1, which maps to 0.75; seat 1 gets -1 - 1 = -2, which maps to about
    // 0.167.
    EXPECT_FLOAT_EQ(child->getReward(), ApproxSigmoid::normalize(2.0f - 1.0f));
    EXPECT_FLOAT_EQ(grandchild->getReward(), ApproxSigmoid::normalize(-1.0f - 1.0f));
    EXPECT_EQ(child->getVisitCount(), 1u);
    EXPECT_EQ(grandchild->getVisitCount(), 1u);
    EXPECT_EQ(root.getVisitCount(), 1u);
    EXPECT_FLOAT_EQ(root.getReward(), 0.0f);
}

// Builds a root with children of chosen visits and rewards.
PileNode rootWithChildren(std::vector<std::pair<unsigned, float>> const& stats) {
    // The take limit equals the number of entries, so the loop expands the root fully. Otherwise
    // UpperConfidenceBound would add a child instead of comparing the existing ones. Use at most
    // ten entries, as the pile has ten stones.
    PileNode root = rootOf(Pile(10, 0, static_cast<unsigned>(stats.size())));
    for (auto const& [visits, reward] : stats) {
        PileNode* child = root.expand();
        for (unsigned visit = 0; visit < visits; ++visit) {
            child->increaseVisitCount();
            root.increaseVisitCount();
        }
        // The reward is the sum over all visits, not a mean: {10, 6.0f} stands for a win rate of
        // 0.6. The root's visits end up as the sum of its children's.
        child->addReward(reward);
    }
    return root;
}

TEST(UpperConfidenceBound, PicksTheHighestBoundAndTheEarliestChildOnTies) {
    PileNode root = rootWithChildren({{10, 6.0f}, {2, 1.0f}, {10, 6.0f}});
    test::PileSelection const ucb(2.0f);
    // The root has 10 + 2 + 10 = 22 visits. The bounds come to about 1.71 for the outer children
    // and 2.99 for the middle one, so the rarely visited child wins despite its lower win rate.
    double const logVisits = std::log(22.0);
    double const first = 0.6 + 2.0 * std::sqrt(logVisits / 10.0);
    double const second = 0.5 + 2.0 * std::sqrt(logVisits / 2.0);
    ASSERT_GT(second, first);
    EXPECT_EQ(ucb.select(root), root.getChild(1));

    PileNode tied = rootWithChildren({{4, 2.0f}, {4, 2.0f}});
    EXPECT_EQ(ucb.select(tied), tied.getChild(0));
}

TEST(UpperConfidenceBound, ExpandsANodeThatIsNotExpandedYet) {
    PileNode root = rootOf(Pile(4));
    // With moves still untried, select() expands one and returns the new child, so selecting also
    // grows the tree.
    PileNode* child = test::PileSelection().select(root);
    EXPECT_EQ(child->getParent(), &root);
    EXPECT_EQ(root.getChildrenCount(), 1u);
}

TEST(SelectMaxChild, PicksTheHighestWinRateAndTheEarliestChildOnTies) {
    // The rates are 0.2, 0.5 and 0.75, so the most visited child loses. In the tie below both
    // rates are 0.5, and the larger visit count of the second child doesn't help it.
    PileNode root = rootWithChildren({{10, 2.0f}, {4, 2.0f}, {8, 6.0f}});
    EXPECT_EQ(test::PileFinalSelection().select(root), root.getChild(2));
    PileNode tied = rootWithChildren({{2, 1.0f}, {4, 2.0f}});
    EXPECT_EQ(test::PileFinalSelection().select(tied), tied.getChild(0));
}

// A final selection that also reports the finished root's statistics.
struct RootReport {
    unsigned visits = 0;
    unsigned nodes = 0;
    unsigned searches = 0;
};

// The strategy is handed to the tree by value and select() is const, so the numbers leave through
// a shared report that the test also holds. Without a report it only selects.
class ReportingFinalSelection : public mcts::selection::SelectionStrategy<PileNode> {
public:
    explicit ReportingFinalSelection(std::shared_ptr<RootReport> report = {})
        : report_(std::move(report)) {}

    PileNode* select(PileNode& root) const override {
        if (report_) {
            report_->visits = root.getVisitCount();
            report_->nodes = root.getTotalChildrenCount();
            ++report_->searches;
        }
        return test::PileFinalSelection().select(root);
    }

private:
    std::shared_ptr<RootReport> report_;
};

using ReportingTree =
    mcts::Tree<PileNode, test::PileSelection, test::PileBackpropagation, ReportingFinalSelection>;

struct PlayOutCase {
    std::uint32_t cap;
    unsigned expectedPlayOuts;
};

class TreePlayOuts : public testing::TestWithParam<PlayOutCase> {};

// The cap is checked between batches, so the count rounds up to a multiple of 30: 61 gives 90, and
// 50000 gives 1667 * 30 = 50010. The one-hour time-out keeps the clock from ending a search first.
TEST_P(TreePlayOuts, RunWholeBatchesOfThirtyUntilTheCapIsReached) {
    auto report = std::make_shared<RootReport>();
    ReportingTree tree;
    tree.setFinalSelectionStrategy(ReportingFinalSelection(report))
        .setMaxPlayOuts(GetParam().cap)
        .setMaxTimeOut(std::chrono::hours(1));
    tree.computeAction(rootOf(Pile(9)), {});
    EXPECT_EQ(report->visits, GetParam().expectedPlayOuts);
}

INSTANTIATE_TEST_SUITE_P(Caps, TreePlayOuts,
                         testing::Values(PlayOutCase{1, 30}, PlayOutCase{30, 30},
                                         PlayOutCase{60, 60}, PlayOutCase{61, 90},
                                         PlayOutCase{50000, 50010},
                                         // A cap of 0 still runs one batch.
                                         PlayOutCase{0, 30}));

TEST(Tree, ZeroBudgetAPassedDeadlineOrAStopRequestGivesExactlyOneBatch) {
    auto report = std::make_shared<RootReport>();
    ReportingTree tree;
    tree.setFinalSelectionStrategy(ReportingFinalSelection(report)).setMaxPlayOuts(50000);
    tree.setMaxTimeOut(0ms);
    tree.computeAction(rootOf(Pile(9)), {});
    EXPECT_EQ(report->visits, 30u);

    // A deadline that has passed, whatever the search's own budget.
    tree.setMaxTimeOut(std::chrono::hours(1)).setDeadline(ReportingTree::Clock::now());
    tree.computeAction(rootOf(Pile(9)), {});
    EXPECT_EQ(report->visits, 30u);
    // Lifts the deadline again, so that in the last case only the stop request can end the search
    // early.
    tree.setDeadline(ReportingTree::Clock::time_point::max());

    std::stop_source stop;
    stop.request_stop();
    tree.setMaxTimeOut(std::chrono::hours(1));
    tree.computeAction(rootOf(Pile(9)), {}, stop.get_token());
    EXPECT_EQ(report->visits, 30u);
}

TEST(Tree, OneLegalMoveIsReturnedAfterTheNormalBatchesAndTerminalLeavesAddNoNodes) {
    auto report = std::make_shared<RootReport>();
    ReportingTree tree;
    tree.setFinalSelectionStrategy(ReportingFinalSelection(report))
        .setMaxPlayOuts(60)
        .setMaxTimeOut(std::chrono::hours(1));
    // The only move empties the pile, so the tree never grows beyond the root and one child, while
    // both batches of 30 are still counted as visits.
    Take const move = tree.computeAction(rootOf(Pile(1)), {});
    EXPECT_EQ(move.stones, 1u);
    EXPECT_EQ(report->visits, 60u);
    EXPECT_EQ(report->nodes, 2u);
}

// Taking two of two stones wins at once, while taking one forces the next seat to take the last.
// Every play-out through a given first move therefore scores the same, and the repeated searches
// must all agree.
TEST(Tree, TakesAnImmediateWin) {
    ReportingTree tree;
    tree.setMaxPlayOuts(300).setMaxTimeOut(std::chrono::hours(1));
    for (int search = 0; search < 20; ++search) {
        EXPECT_EQ(tree.computeAction(rootOf(Pile(2)), {}).stones, 2u);
    }
}

using mcts::parallel::MajorSelection;

MajorSelection<int> intVote() {
    return {[](int value) { return static_cast<std::uint32_t>(value); },
            [](int a, int b) {
                return a == b;
            }};
}

TEST(MajorSelection, ReturnsTheFirstOccurrenceOfTheMostFrequentMove) {
    std::vector<int> const votes{4, 7, 7, 4, 7, 1};
    int const& chosen = intVote().choose(votes);
    EXPECT_EQ(chosen, 7);
    // Comparing addresses shows that choose() returns a reference into the caller's votes, here
    // the first 7, so the votes must outlive the result.
    EXPECT_EQ(&chosen, &votes[1]);
}

// Forty distinct votes all tie at one, so the winner depends on the hash map's iteration order.
// The test rebuilds the same map rather than fixing a value, because that order belongs to the
// standard library. Changing the tally's hash, bucket count or insertion order can change the
// chosen move.
TEST(MajorSelection, AllDifferentMovesGiveTheTallysFirstEntry) {
    std::vector<int> votes(40);
    for (int index = 0; index < 40; ++index) {
        votes[index] = index * 3;
    }
    int const& chosen = intVote().choose(votes);
    // The tally: a hash map of the votes with the vote's hash, as many
    // buckets as votes, filled in vote order.
    auto const hash = [](int value) -> std::size_t {
        return static_cast<std::uint32_t>(value);
    };
    std::unordered_map<int, unsigned, decltype(hash)> tally(votes.size(), hash);
    for (int vote : votes) {
        ++tally[vote];
    }
    EXPECT_EQ(chosen, tally.begin()->first);
    EXPECT_EQ(&chosen, &*std::find(votes.begin(), votes.end(), chosen));
}

TEST(MajorSelectionDeathTest, AnEmptyVoteAborts) {
    // The pattern is the wording of the C library's assert message, so this needs a build with
    // assertions enabled.
    EXPECT_DEATH((void)intVote().choose({}), "Assertion `false' failed");
}

auto pileBuilder() {
    return mcts::make_tree_builder(test::takeVote(), test::PileNodeCreator(), test::PileSelection(),
                                   test::PileBackpropagation(), test::PileFinalSelection());
}

TEST(TreeBuilder, SharesTheTimeOutAmongOneTasksSearchesByIntegerDivision) {
    auto builder = pileBuilder();
    // 1000 / 11 drops the remainder and gives 90 ms. At 5 / 8 the share is 0 ms, with which a
    // search still runs one batch.
    EXPECT_EQ(builder.setMaxTimeOut(1000ms).setSimulationCases(11).getSearchTimeOut(), 90ms);
    EXPECT_EQ(builder.setMaxTimeOut(400ms).setSimulationCases(8).getSearchTimeOut(), 50ms);
    EXPECT_EQ(builder.setMaxTimeOut(5ms).setSimulationCases(8).getSearchTimeOut(), 0ms);
}

TEST(TreeBuilder, OneTaskRunsOnTheCallingThread) {
    // A node creator that records the thread it is called on.
    struct RecordingCreator : test::PileNodeCreator {
        // Held by shared pointer so that copies of the creator write to the same list and the
        // const createNode() can append to it.
        std::shared_ptr<std::vector<std::thread::id>> threads =
            std::make_shared<std::vector<std::thread::id>>();
        PileNode createNode(Pile const& pile) const override {
            threads->push_back(std::this_thread::get_id());
            return PileNodeCreator::createNode(pile);
        }
    };
    RecordingCreator creator;
    auto builder = mcts::make_tree_builder(test::takeVote(), creator, test::PileSelection(),
                                           test::PileBackpropagation(), test::PileFinalSelection());
    builder.setThreadCount(1).setSimulationCases(3).setMaxPlayOuts(30).setMaxTimeOut(1000ms);
    EXPECT_EQ(builder.computeActions(Pile(2), {}).stones, 2u);
    // Each search creates its own root, so three searches leave three entries, all with the
    // caller's thread id.
    EXPECT_EQ(*creator.threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(TreeBuilder, LimitsOfZeroStillRunOneSearchAndChooseAMove) {
    // A budget under 1 ms gives 0 searches per task; a decision must still
    // come out of it.
    auto builder = pileBuilder();
    builder.setThreadCount(0).setSimulationCases(0).setMaxPlayOuts(0).setMaxTimeOut(0ms);
    EXPECT_EQ(builder.computeActions(Pile(2), {}).stones, 2u);
}

} // namespace
