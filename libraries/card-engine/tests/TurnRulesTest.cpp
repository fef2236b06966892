// Turns, rounds and bomb rounds: who moves next, when a round ends, and the
// chop points that a bomb on top collects.

#include "StateTestSupport.hpp"

#include <gtest/gtest.h>

namespace {

using namespace test;

// Plays scripted moves on a four-seat state and checks who moves next, when a round ends and who
// pays whom. A test sets the hands with position() and feeds moves through move(), which checks
// the seat, applies the action and hands back the recorded events for comparison. Moves build on
// what earlier ones left in state_, so their order is the scenario and cannot be shuffled. The
// last test leaves state_ alone and works on local copies.
class TurnRules : public testing::Test {
protected:
    // Applies the move for the seat to move, which must be `seat`.
    std::vector<Event> move(SizeType seat, Action const& action) {
        // A wrong seat is recorded as a failure but does not stop the test: the action is still
        // applied, so later checks may fail as a consequence.
        EXPECT_EQ(state_.getNextPlayerIndex(), seat);
        StateEventList events;
        state_.applyAction(action, events);
        return withoutStates(record(events));
    }

    StateEventList turnEvent() const {
        StateEventList events;
        events.push_back(state_.nextTurnEvent());
        return events;
    }

    State state_;
};

TEST_F(TurnRules, ALeadBeatsNothingAndTheNextSeatMoves) {
    state_ = position(PointMode::CountCard, {"5s 9c", "6s 10c", "7s Jc", "8s Qc"});
    // The arguments are the seat, the cards beaten, the cards played and the hand left; a lead
    // beats nothing, so the second is empty.
    EXPECT_EQ(move(0, play("5s")), (std::vector<Event>{played(0, "", "5s", "9c")}));
    EXPECT_EQ(state_.getNextPlayerIndex(), 1u);
    EXPECT_EQ(state_.getLastPlayerIndex(), 0u);
    EXPECT_EQ(state_.getWinningCollection(), cards("5s"));
    EXPECT_FALSE(state_.isNewRound());
}

TEST_F(TurnRules, InAnOrdinaryRoundASeatThatPassedIsOutUntilTheRoundEnds) {
    state_ = position(PointMode::CountCard, {"5s 9c Kd", "6s 10c Kh", "7s Jc Ks", "8s Qc Kc"});
    move(0, play("5s"));
    EXPECT_EQ(move(1, pass()), (std::vector<Event>{passed(1, "6s 10c Kh")}));
    move(2, pass());
    EXPECT_EQ(move(3, play("8s")), (std::vector<Event>{played(3, "5s", "8s", "Qc Kc")}));
    EXPECT_EQ(state_.getNextPlayerIndex(), 0u);
    // Seats 1 and 2 have already passed, so the turn skips them and goes straight from seat 0 to
    // seat 3.
    EXPECT_EQ(move(0, pass()), (std::vector<Event>{passed(0, "9c Kd")}));
    // The turn came back to the winning seat: it leads a new round.
    EXPECT_TRUE(state_.isNewRound());
    EXPECT_EQ(state_.getNextPlayerIndex(), 3u);
    for (SizeType seat = 0; seat < 4; ++seat) {
        EXPECT_FALSE(state_.isPassed(seat));
    }
    // The new round clears the pass flags but keeps the record of the last move, which is seat 0's
    // pass and not the winning play.
    EXPECT_EQ(state_.getLastPlayerIndex(), 0u);
    EXPECT_EQ(state_.getLastAction().getType(), Action::Type::Pass);
}

TEST_F(TurnRules, ABombRoundAsksSeatsThatPassedOnceAgain) {
    state_ =
        position(PointMode::CountCard, {"3h 9c 9d 9h", "4s 6c 6d 6h 6s", "5s 2s Kh", "2d 7c 8c"});
    move(0, play("3h"));
    move(1, pass());
    move(2, play("5s"));
    move(3, play("2d"));
    EXPECT_TRUE(state_.isBombRound());
    move(0, pass());
    // Seat 1 passed before, and is asked again, with only a pass to offer:
    // its four may not chop back in, only four consecutive pairs could.
    EXPECT_EQ(state_.getNextPlayerIndex(), 1u);
    EXPECT_EQ(record(turnEvent()).front(), turn(1, true, "4s 6c 6d 6h 6s", "2d"));
    EXPECT_EQ(state_.getLegalMoves(1).size(), 1u);
    move(1, pass());
    EXPECT_TRUE(state_.getPlayerState(1).isPassedBomb());
    move(2, pass());
    // The turn reached the Two's owner again: a new round.
    EXPECT_TRUE(state_.isNewRound());
    EXPECT_FALSE(state_.isBombRound());
    EXPECT_EQ(state_.getNextPlayerIndex(), 3u);
}

TEST_F(TurnRules, AnyNewPlayClearsTheBombPassesAndAsksThoseSeatsAgain) {
    state_ = position(PointMode::CountCard, {"3h 9c", "4s Kc", "5s 2h Kd", "2d 7c 8c"});
    move(0, play("3h"));
    move(1, pass());
    move(2, play("5s"));
    move(3, play("2d"));
    move(0, pass());
    move(1, pass());
    EXPECT_TRUE(state_.getPlayerState(1).isPassedBomb());
    // The 2h beats the 2d, so the passes that seats 0 and 1 made on the 2d no longer count.
    move(2, play("2h"));
    EXPECT_FALSE(state_.getPlayerState(1).isPassedBomb());
    // The two kinds of pass are separate flags: a new play clears the bomb pass, while the pass
    // seat 1 made on the 3h stays set.
    EXPECT_TRUE(state_.isPassed(1));
    move(3, pass());
    move(0, pass());
    move(1, pass());
    EXPECT_TRUE(state_.isNewRound());
    EXPECT_EQ(state_.getNextPlayerIndex(), 2u);
}

TEST_F(TurnRules, AChopWithFourOfAKindReopensTheRoundForEverySeat) {
    state_ =
        position(PointMode::CountCard, {"3h 9c 9d 9h 9s Ah", "4s Kc Qh", "5s Kd Qd", "2d 7c 8c"});
    move(0, play("3h"));
    move(1, pass());
    move(2, play("5s"));
    move(3, play("2d"));
    move(0, play("9s 9c 9d 9h"));
    for (SizeType seat = 0; seat < 4; ++seat) {
        EXPECT_FALSE(state_.getPlayerState(seat).isPassedBomb()) << seat;
    }
    // Seat 1 passed in the ordinary part of the round but is asked again.
    move(1, pass());
    move(2, pass());
    // The third pass in a row returns the turn to seat 0, which ends the round and settles the
    // points.
    move(3, pass());
    // Seat 3's Two was chopped: it pays the Two's value to the chopper.
    EXPECT_EQ(state_.getPoints(3), -3);
    EXPECT_EQ(state_.getPoints(0), 3);
    EXPECT_EQ(state_.getNextPlayerIndex(), 0u);
}

TEST_F(TurnRules, TwoOnTopPaysNothingAndItsPointsAreDropped) {
    state_ = position(PointMode::CountCard, {"2s 5c", "2h 6c", "7c 8c", "9c 10c"});
    move(0, play("2s"));
    move(1, play("2h"));
    move(2, pass());
    move(3, pass());
    EXPECT_EQ(move(0, pass()), (std::vector<Event>{passed(0, "5c")}));
    EXPECT_TRUE(state_.isNewRound());
    for (SizeType seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(state_.getPoints(seat), 0);
    }
    EXPECT_EQ(state_.save().at("accumulated_points"), "0.000000");
}

TEST_F(TurnRules, TheSeatBeatenLastPaysForEverythingBeatenInTheRound) {
    state_ = position(PointMode::CountCard, {"2c 5c", "2h 6c", "7s 7c 7d 7h 8c", "9c 10c"});
    move(0, play("2c"));
    move(1, play("2h"));
    // The beaten 2c adds 2 here; the 2h beaten next adds 4, making 6. Seat 1 pays for both Twos,
    // and seat 0 gets no points event although its 2c was beaten.
    EXPECT_EQ(state_.save().at("accumulated_points"), "2.000000");
    move(2, play("7s 7c 7d 7h"));
    EXPECT_EQ(state_.save().at("accumulated_points"), "6.000000");
    move(3, pass());
    move(0, pass());
    // The payer's event comes first, then the chopper's.
    EXPECT_EQ(move(1, pass()), (std::vector<Event>{passed(1, "6c"), pointsChanged(1, -6, -6),
                                                   pointsChanged(2, 6, 6)}));
    EXPECT_EQ(state_.getNextPlayerIndex(), 2u);
}

TEST_F(TurnRules, ABombLedOnAnEmptyTablePaysNothing) {
    state_ = position(PointMode::CountCard, {"7s 7c 7d 7h 8c", "6c", "9c", "10c"});
    // The sevens beat no cards, so there is nothing for seat 0 to collect when the others pass.
    move(0, play("7s 7c 7d 7h"));
    move(1, pass());
    move(2, pass());
    EXPECT_EQ(move(3, pass()), (std::vector<Event>{passed(3, "10c")}));
    EXPECT_TRUE(state_.isNewRound());
    EXPECT_EQ(state_.getPoints(0), 0);
}

TEST_F(TurnRules, TheFirstPlayClearsTheRequiredCards) {
    state_ =
        position(PointMode::CountCard, {"3s 4s", "5c", "6c", "7c"}, {{"required_collection", "1"}});
    // The required cards are saved as a bit mask; the value 1 set above decodes to the 3s.
    EXPECT_EQ(state_.getRequiredCollection(), cards("3s"));
    move(0, play("3s"));
    EXPECT_TRUE(state_.getRequiredCollection().isEmpty());
}

// The applyAction without an event list must follow the same rules as the one that reports events,
// so both copies get identical moves and their saved forms are compared.
TEST_F(TurnRules, ThePlayOutsRulesGiveTheSameStateWithoutEvents) {
    auto const start =
        position(PointMode::CountCard, {"3h 9c 9d 9h 9s Ah", "4s Kc Qh", "5s Kd Qd", "2d 7c 8c"});
    // Seat 0 leads 3h, seat 1 passes, seat 2 plays 5s, seat 3 the 2d, and seat 0 chops with four
    // nines. Three passes settle the chop, then seat 0 leads Ah, its sixth and last card, which
    // ends the game.
    Action const moves[] = {play("3h"), pass(), play("5s"), play("2d"), play("9s 9c 9d 9h"),
                            pass(),     pass(), pass(),     play("Ah")};
    auto withEvents = start;
    auto silent = start;
    for (auto const& action : moves) {
        StateEventList events;
        withEvents.applyAction(action, events);
        EXPECT_FALSE(events.empty());
        silent.applyAction(action);
    }
    EXPECT_EQ(silent.save(), withEvents.save());
    EXPECT_TRUE(silent.isOver());
}

} // namespace
