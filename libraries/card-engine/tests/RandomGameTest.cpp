// Whole games from seeded deals, with moves picked by the test's own
// generator, checked after every command: the cards, the plays, the turn
// order, the points, the order of the events, the string map and the history.

#include "StateTestSupport.hpp"
#include "engine/core/StateTree.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/StateCommands.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

using namespace test;
using engine::thirteen::Checker;
namespace command = engine::thirteen::command;
using Tree = engine::core::StateTree<State>;

// Selects whether moves are picked from getLegalMoves or getPossibleMoves; either way the pick
// faces the same checks.
enum class MoveSource { Legal, Possible };

struct GameCase {
    PointMode mode;
    MoveSource source;
    int games;
    std::uint32_t seed;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages instead of
// dumping the bytes of the struct, so it must stay in the same namespace as GameCase.
void PrintTo(GameCase const& gameCase, std::ostream* stream) {
    *stream << "mode " << static_cast<int>(gameCase.mode) << " seed " << gameCase.seed;
}

// Points that pass from one seat to another cancel out, so the sum shows only points that were
// created or lost.
PointType pointSum(State const& state) {
    PointType sum = 0;
    for (SizeType seat = 0; seat < 4; ++seat) {
        sum += state.getPoints(seat);
    }
    return sum;
}

// The points that appear from nothing: only the winner's ranking points in
// score and casino modes.
PointType expectedPointSum(State const& state) {
    // While a game runs, and throughout CountCard mode, whatever one seat gains another pays, so
    // the sum stays at zero.
    if (not state.isOver() || state.getPointMode() == PointMode::CountCard) {
        return 0;
    }
    bool const score = state.getPointMode() == PointMode::Score;
    for (SizeType seat = 0; seat < 4; ++seat) {
        switch (state.getRanking(seat)) {
        case PlayerRanking::First:
            return score ? 3 : 2;
        case PlayerRanking::InstantWinner:
            return score ? 6 : 0; // casino: +3 for the winner, -1 for each loser
        default:
            break;
        }
    }
    return 0;
}

// Zero times gives an empty string, which finishingIds relies on when no seat is frozen or three
// are.
std::string repeat(char const* text, SizeType times) {
    std::string result;
    for (SizeType i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// The events of the end of a game, from the rankings it gave.
std::string finishingIds(State const& state) {
    SizeType frozen = 0;
    bool compensating = false;
    for (SizeType seat = 0; seat < 4; ++seat) {
        auto const ranking = state.getRanking(seat);
        // Each comparison adds 0 or 1, so frozen counts the frozen seats, with the compensating
        // one included.
        frozen += ranking == PlayerRanking::Frozen || ranking == PlayerRanking::FrozenCompensating;
        compensating = compensating || ranking == PlayerRanking::FrozenCompensating;
    }
    // Id 6 is a change of points. Normally each frozen seat has two of them, but a compensating
    // seat pays for all, so one payment joins the changes: two frozen seats give 66655 instead of
    // 666655.
    std::string const frozenIds = compensating ? repeat("6", frozen) + "6" + repeat("5", frozen)
                                               : repeat("66", frozen) + repeat("5", frozen);
    // One 5 stands alone, and each of the remaining seats that is not frozen adds 665. With no
    // seat frozen the result is 566566566567. At most three seats may be frozen, or the
    // subtraction goes below zero.
    return frozenIds + "5" + repeat("665", 3 - frozen) + "67";
}

std::string instantWinIds(State const& state) {
    std::string result;
    bool const sixPairs = state.getInstantWin() == InstantWin::SixSequentialPairs;
    // The test runs before the decrement, so the body sees seats 3 down to 0 and the loop ends
    // correctly even for an unsigned type.
    for (SizeType seat = 4; seat-- > 0;) {
        if (state.getRanking(seat) == PlayerRanking::InstantWinner) {
            result += "5";
        } else if (state.getPointMode() == PointMode::CountCard) {
            result += "665";
        } else {
            // In Casino mode with seat 0 as winner the three losers give 56 each and the winner 5,
            // so the result is 565656567. Six sequential pairs add another 6 for each loser, here
            // and in Score mode but not in CountCard.
            result += state.getPointMode() == PointMode::Casino ? "56" : "5";
            result += sixPairs ? "6" : "";
        }
    }
    return result + "67";
}

// Test names must be unique and made of letters, digits or underscores. The seed keeps the two
// parts of one mode and source apart, and the array must follow the numeric order of PointMode.
std::string caseName(testing::TestParamInfo<GameCase> const& info) {
    char const* const modes[] = {"Score", "Casino", "CountCard"};
    return std::string(modes[static_cast<int>(info.param.mode)]) +
           (info.param.source == MoveSource::Legal ? "LegalMoves" : "PossibleMoves") +
           std::to_string(info.param.seed);
}

// Plays games through a StateTree while keeping its own record of played cards and of the seat
// that played last, so the engine's state is compared with something it did not compute. The tree
// and that record belong to one game; random_ and instantWins_ run on through all games of a case.
class RandomGames : public testing::TestWithParam<GameCase> {
protected:
    void playGame(Array<CardCollection> const& dealt) {
        tree_ = Tree::create();
        StateBuilder builder(GetParam().mode);
        builder.setCardCollections(dealt).setDealSeeds({});
        auto const events = tree_->processCommand(command::NewGame(builder));
        auto const& deal = *tree_->getCurrentState();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front()->getId(), 0u);
        if (deal.isOver()) {
            ++instantWins_;
            EXPECT_EQ(ids(events), "0" + instantWinIds(deal));
        } else {
            EXPECT_EQ(ids(events), "0");
        }
        // Must be cleared before checkAfterCommand, which adds the played cards to the hands and
        // expects 52.
        played_ = CardCollection();
        firstPlay_ = true;
        checkAfterCommand();
        for (int commands = 0; not tree_->getCurrentState()->isOver(); ++commands) {
            // Stops a game that would otherwise run forever; the assertion leaves playGame at
            // once.
            ASSERT_LT(commands, 400) << "the game does not end";
            playOneMove();
            // An ASSERT inside playOneMove returns only from that function, so the loop has to
            // look for the failure itself, or it would play on from a broken state.
            if (HasFatalFailure() || HasFailure()) {
                return;
            }
        }
    }

    void playOneMove() {
        // A copy, not a reference, because the checks after the command compare the old state with
        // the new one.
        auto const before = *tree_->getCurrentState();
        SizeType const seat = before.getNextPlayerIndex();
        auto const moves = GetParam().source == MoveSource::Legal ? before.getLegalMoves(seat)
                                                                  : before.getPossibleMoves(seat);
        ASSERT_FALSE(moves.empty());
        // Only the seat whose turn it is may have moves; for the other three the list must be
        // empty.
        for (SizeType other = 0; other < 4; ++other) {
            EXPECT_TRUE(other == seat || before.getLegalMoves(other).empty());
        }
        // The remainder is used instead of a standard distribution, whose results differ between
        // libraries, while the output of mt19937 is fixed for a seed.
        auto const move = moves[random_() % moves.size()];
        auto const& cardsPlayed = move.getCollection();
        auto const& table = before.getWinningCollection();
        if (move.getType() == Action::Type::Play) {
            EXPECT_TRUE(before.getCollection(seat).contain(cardsPlayed));
            EXPECT_TRUE(Checker::isCombination(cardsPlayed)) << text(cardsPlayed);
            EXPECT_TRUE(table.isEmpty() || Checker::isGreaterThan(cardsPlayed, table))
                << text(cardsPlayed) << " on " << text(table);
            EXPECT_TRUE(cardsPlayed.contain(before.getRequiredCollection()));
            if (firstPlay_) {
                EXPECT_TRUE(cardsPlayed.contain(card("3s")));
            }
            firstPlay_ = false;
            // The test's record is updated before the command runs, because the checks that follow
            // it read played_ and leader_.
            played_.insert(cardsPlayed);
            // Overwritten by every play, so it names the last seat to play, the one the turn
            // returns to when the others have passed.
            leader_ = seat;
        } else {
            EXPECT_FALSE(table.isEmpty()) << "a pass on an empty table";
        }
        auto const events = move.getType() == Action::Type::Play
                                ? tree_->processCommand(command::Play(cardsPlayed))
                                : tree_->processCommand(command::Pass());
        checkEvents(before, move, events);
        checkTurnOrder(before);
        checkAfterCommand();
    }

    void checkEvents(State const& before, Action const& move, StateEventList const& events) {
        auto const& after = *tree_->getCurrentState();
        auto const recorded = record(events);
        ASSERT_FALSE(recorded.empty());
        SizeType const seat = before.getNextPlayerIndex();
        // The event carries the hand as it is after the move, so it is read from the new state;
        // the table cards come from the old one.
        auto const hand = after.getCollection(seat);
        if (move.getType() == Action::Type::Play) {
            EXPECT_EQ(withoutStates({recorded.front()}),
                      std::vector<Event>{Event(
                          3, seat, {before.getWinningCollection(), move.getCollection(), hand})});
        } else {
            EXPECT_EQ(withoutStates({recorded.front()}),
                      std::vector<Event>{Event(4, seat, {hand})});
        }
        // Drops the first event, already checked above. This relies on every id being a single
        // digit.
        auto const rest = ids(events).substr(1);
        if (after.isOver()) {
            EXPECT_EQ(rest, finishingIds(after));
        } else if (rest == "66") {
            // A chop settled at the end of the round: the payer first.
            EXPECT_TRUE(after.isNewRound());
            // The receiver gets exactly what the payer loses, and it is the seat that leads the
            // next round.
            EXPECT_LT(recorded[1].change, 0);
            EXPECT_EQ(recorded[2].change, -recorded[1].change);
            EXPECT_EQ(recorded[2].seat, after.getNextPlayerIndex());
        } else {
            // In the middle of a round a command may produce nothing beyond its own play or pass
            // event.
            EXPECT_EQ(rest, "");
        }
    }

    void checkTurnOrder(State const& before) {
        auto const& after = *tree_->getCurrentState();
        if (after.isOver()) {
            return;
        }
        SizeType const mover = before.getNextPlayerIndex();
        SizeType const next = after.getNextPlayerIndex();
        EXPECT_FALSE(after.isFinished(next));
        if (after.isNewRound()) {
            // The turn came back to the seat that led the round: it leads again.
            EXPECT_EQ(next, leader_);
            for (SizeType seat = 0; seat < 4; ++seat) {
                EXPECT_FALSE(after.isPassed(seat));
            }
            return;
        }
        bool const bombRound = after.isBombRound();
        // A bomb round has its own pass flag for each seat, so a seat that passed earlier in the
        // round may still be called on.
        auto const skipped = [&](SizeType seat) {
            return bombRound ? after.getPlayerState(seat).isPassedBomb() : after.isPassed(seat);
        };
        EXPECT_FALSE(skipped(next)) << "seat " << next << " should have been skipped";
        // Walks the seats between mover and next, wrapping through the mask: from seat 2 to seat 1
        // it visits 3 and 0. When the next seat is the direct neighbour, the loop does not run.
        for (SizeType seat = (mover + 1) & 3; seat != next; seat = (seat + 1) & 3) {
            EXPECT_TRUE(skipped(seat)) << "seat " << seat << " was passed over";
        }
    }

    void checkAfterCommand() {
        auto const* current = tree_->getCurrentState();
        auto const& state = *current;
        CardCollection all = played_;
        // Both totals are needed. If one card were lost and another held twice, the sum would
        // still be 52, and only the merged collection would come out short.
        SizeType count = played_.getSize();
        for (SizeType seat = 0; seat < 4; ++seat) {
            all.insert(state.getCollection(seat));
            count += state.getCollection(seat).getSize();
        }
        EXPECT_EQ(count, 52u) << "cards lost or held twice";
        EXPECT_EQ(all.getSize(), 52u);
        EXPECT_EQ(pointSum(state), expectedPointSum(state));

        auto const map = state.save();
        State loaded;
        ASSERT_TRUE(loaded.load(map));
        // Saving the loaded state again shows that the round trip loses nothing the map holds.
        // Comparing legal moves as well covers what a state derives from it.
        EXPECT_EQ(loaded.save(), map);
        if (not state.isOver()) {
            auto const seat = state.getNextPlayerIndex();
            EXPECT_EQ(texts(collections(loaded.getLegalMoves(seat))),
                      texts(collections(state.getLegalMoves(seat))));
        }

        ASSERT_TRUE(tree_->undo());
        ASSERT_TRUE(tree_->redo());
        // Compares addresses, not contents: redo has to return to the same stored state rather
        // than build a new one.
        EXPECT_EQ(tree_->getCurrentState(), current);
    }

    static std::vector<CardCollection> collections(std::vector<Action> const& moves) {
        std::vector<CardCollection> result;
        for (auto const& move : moves) {
            result.push_back(move.getCollection());
        }
        return result;
    }

    // GoogleTest sets the parameter before it constructs the fixture, so GetParam may be used in a
    // member initializer. The engine is not reseeded between games, so a failing game can be
    // reached again only by playing those before it.
    std::mt19937 random_{GetParam().seed};
    std::unique_ptr<Tree> tree_;
    CardCollection played_;
    bool firstPlay_ = true;
    SizeType leader_ = NullPlayerIndex; // the seat whose play leads the round
    int instantWins_ = 0;
};

TEST_P(RandomGames, KeepEveryRuleFromTheDealToTheEnd) {
    for (int game = 0; game < GetParam().games; ++game) {
        playGame(shuffledDeal(random_));
        if (HasFailure()) {
            // The game number, together with the seed in the test name, tells which deal to
            // replay.
            FAIL() << "game " << game;
        }
    }
    // Some deals must have ended at once, or the instant-win ending went untested.
    EXPECT_GT(instantWins_, 0);
}

// 2400 games in all, in twelve cases so that they run side by side.
std::vector<GameCase> gameCases() {
    std::vector<GameCase> cases;
    std::uint32_t seed = 0;
    for (auto const mode : {PointMode::CountCard, PointMode::Score, PointMode::Casino}) {
        for (auto const source : {MoveSource::Legal, MoveSource::Possible}) {
            for (int part = 0; part < 2; ++part) {
                // The seeds run from 1 to 12 in the order of the loops, so reordering or adding a
                // mode gives the later cases other deals.
                cases.push_back(GameCase{mode, source, 200, ++seed});
            }
        }
    }
    return cases;
}

// The cases get names such as CountCardLegalMoves1, which allows a single one to be selected with
// a test filter.
INSTANTIATE_TEST_SUITE_P(Deals, RandomGames, testing::ValuesIn(gameCases()), caseName);

} // namespace
