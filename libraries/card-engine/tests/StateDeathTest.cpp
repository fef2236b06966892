// Broken preconditions of the rules, commands and events end the process
// with the source file, the function and the expression text.

#include "StateTestSupport.hpp"
#include "engine/core/StateTree.hpp"
#include "engine/thirteen/StateCommands.hpp"
#include "engine/thirteen/StateEvents.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace test;
using testing::AllOf;
using testing::HasSubstr;
namespace command = engine::thirteen::command;

// One row of the table below: a way to break a precondition, and the text the process must leave
// behind when it does.
struct StateAssertion {
    // Becomes the last part of the test's name, so it must be unique and may hold only letters,
    // digits and underscores.
    char const* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and each must
    // build its own state.
    void (*breakInvariant)();
    // Must match the asserted source text character for character; rewording a condition in the
    // engine means changing it here too.
    char const* expression;
    char const* file;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing parameter is printed as raw bytes.
void PrintTo(StateAssertion const& assertion, std::ostream* stream) {
    *stream << assertion.name;
}

class StateAssertionDeath : public testing::TestWithParam<StateAssertion> {};

TEST_P(StateAssertionDeath, ReportsTheExpressionAndAborts) {
    auto const& assertion = GetParam();
    // The statement runs in a child process, so the abort does not end the test run. The matchers
    // look for plain substrings, so the parentheses and bars in the expressions need no escaping
    // as they would in a regular expression.
    EXPECT_DEATH(assertion.breakInvariant(),
                 AllOf(HasSubstr(assertion.file),
                       HasSubstr(std::string("Assertion `") + assertion.expression + "' failed.")));
}

// Seat 0 is to move on an empty table, and each hand has at least two cards, so one single play
// cannot end the game.
State table() {
    return position(PointMode::CountCard, {"3s 9c 7d", "4c 8h", "5c Kd", "6c Qd"});
}

StateAssertion const stateAssertions[] = {
    {"MoveOutOfTurn",
     [] {
         // Seat 1 does hold 4c, so the turn is the only thing wrong. The seat is passed to play
         // directly because applyAction takes none.
         auto state = table();
         state.play<true>(1, play("4c"), nullptr);
     },
     "playerIndex == nextPlayerIndex_", "StateRules.cpp"},
    {"PlayThatIsNoCombination", [] { table().applyAction(play("3s 9c")); },
     "Checker::isCombination(collection)", "StateRules.cpp"},
    {"PlayThatDoesNotBeatTheTable",
     [] {
         auto state = table();
         state.applyAction(play("9c"));
         state.applyAction(play("4c"));
     },
     "winningCollection_.isEmpty() || Checker::isGreaterThan(collection, winningCollection_)",
     "StateRules.cpp"},
    {"PlayOfASeatThatPassedInABombRoundWithoutFourPairs",
     [] {
         // Seat 0 plays 3h, seat 1 passes, seat 2 plays 5s, seat 3 plays 2d and seat 0 passes. The
         // turn comes back to seat 1 because the Two made it a bomb round, but after its pass only
         // four pairs would do, not four Sixes.
         auto state = position(PointMode::CountCard, {"3h Ks", "6s 6c 6d 6h Qh", "5s 2s", "2d 7d"});
         for (auto const& move : {play("3h"), pass(), play("5s"), play("2d"), pass()}) {
             state.applyAction(move);
         }
         state.applyAction(play("6s 6c 6d 6h"));
     },
     "mayPlayAfterItsPass(playerIndex, collection)", "StateRules.cpp"},
    {"PassOnAnEmptyTable", [] { table().applyAction(pass()); },
     "winningPlayerIndex_ != NullPlayerIndex", "StateRules.cpp"},
    {"PlayOfCardsNotHeld", [] { table().applyAction(play("2h")); },
     "collection_.contain(collection)", "PlayerState.cpp"},
    {"ThirdPassInARound",
     [] {
         // Uses a bare PlayerState to reach its own check without the state's rules around it. The
         // first pass marks the seat passed, the second passed for the bomb round, and the third
         // has no meaning left.
         engine::thirteen::PlayerState player;
         player.setCardCollection(cards("3s"));
         for (int passes = 0; passes < 3; ++passes) {
             player.pass(cards("Ks"));
         }
     },
     "false", "PlayerState.cpp"},
    {"MovesOfAFinishedSeat",
     [] {
         // Seat 1 still holds 4c, yet it counts as finished because seat 0's last card ended the
         // game for everyone.
         auto state = position(PointMode::CountCard, {"3s", "4c", "5c", "6c"});
         state.applyAction(play("3s"));
         (void)state.getPossibleMoves(1);
     },
     "not isFinished(playerIndex)", "State.cpp"},
    {"MovesOfASeatThatPassedTwice",
     [] {
         // Seat 1 passes once on 3h and again on 2d, which is the second pass that takes it out of
         // the bomb round.
         auto state = position(PointMode::CountCard, {"3h 9c", "4s Kc", "5s 2h Kd", "2d 7c 8c"});
         for (auto const& move : {play("3h"), pass(), play("5s"), play("2d"), pass(), pass()}) {
             state.applyAction(move);
         }
         (void)state.getPossibleMoves(1);
     },
     "not getPlayerState(playerIndex).isPassedBomb()", "State.cpp"},
    {"NewGameEventAfterAMove",
     [] {
         // The deal can be announced only while no move has been made.
         auto state = table();
         state.applyAction(play("3s"));
         (void)state.newGameEvent();
     },
     "false", "State.cpp"},
    {"NextDealOfAGameNotOver", [] { (void)table().getFirstPlayerIndex(); }, "isOver()",
     "State.cpp"},
    {"SeatOutOfRange", [] { (void)table().getPoints(4); }, "playerIndex < playerStates_.size()",
     "State.cpp"},
    {"PlayAtTheRoot",
     [] {
         StateEventList events;
         (void)command::Play(cards("3s")).process(nullptr, events);
     },
     "canProcess(state_)", "StateCommands.cpp"},
    {"NewGameOnAState",
     [] {
         StateEventList events;
         auto const state = table();
         (void)command::NewGame(StateBuilder(PointMode::CountCard)).process(&state, events);
     },
     "canProcess(state_)", "StateCommands.cpp"},
    {"ContinueAGameNotOver",
     [] {
         // A ContinueGame can be built from an unfinished game; the refusal comes when it is
         // processed.
         StateEventList events;
         auto const state = table();
         (void)command::ContinueGame(state).process(&state, events);
     },
     "canProcess(state)", "StateCommands.cpp"},
    {"AssignHandsAtTheRoot",
     [] {
         StateEventList events;
         (void)command::AssignCollection().process(nullptr, events);
     },
     "canProcess(state)", "StateCommands.cpp"},
    {"DispatchToAListenerOfAnotherKind",
     [] {
         // dispatch asserts instead of ignoring a listener of the wrong kind, so callers have to
         // ask canDispatch first.
         engine::thirteen::GameOverListener const listener([] {});
         engine::core::make_state_event<engine::thirteen::PassEvent>(1u, cards("3s"))
             ->dispatch(&listener);
     },
     "canDispatch(listener)", "StateEvent.hpp"},
};

// The generator replaces the default numeric suffix with the row's name, so a failing test ends in
// /MoveOutOfTurn rather than /0.
INSTANTIATE_TEST_SUITE_P(CardEngine, StateAssertionDeath, testing::ValuesIn(stateAssertions),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
