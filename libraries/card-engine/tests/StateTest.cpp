// The game state's queries, its move lists and the events that announce a
// deal and a turn.

#include "StateTestSupport.hpp"
#include "engine/thirteen/Checker.hpp"
#include "engine/thirteen/Generator.hpp"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <type_traits>

namespace {

using namespace test;
using engine::thirteen::Checker;

// Keeps the order of the list, so the comparisons below check the order of the moves as well as
// their content. A pass, which has no cards, reads as "pass".
std::vector<std::string> moveTexts(std::vector<Action> const& moves) {
    std::vector<std::string> result;
    for (auto const& move : moves) {
        result.push_back(text(move.getCollection()));
    }
    return result;
}

// Wraps one event in a list because record reads lists.
StateEventList single(engine::core::StateEventPtr event) {
    StateEventList events;
    events.push_back(std::move(event));
    return events;
}

TEST(State, ANewStateHasNoMoveAndNothingOnTheTable) {
    State const state;
    EXPECT_TRUE(state.isNew());
    EXPECT_TRUE(state.isNewRound());
    EXPECT_FALSE(state.isOver());
    EXPECT_FALSE(state.isTerminal());
    EXPECT_EQ(state.getNextPlayerIndex(), 0u);
    // The null index is the sign that nobody has moved yet. The last action cannot tell, since its
    // type is Pass both here and after a real pass.
    EXPECT_EQ(state.getLastPlayerIndex(), NullPlayerIndex);
    EXPECT_EQ(state.getLastAction().getType(), Action::Type::Pass);
    EXPECT_EQ(state.getInstantWin(), InstantWin::None);
    EXPECT_EQ(state.getPlayerCount(), 4u);
    EXPECT_EQ(state.countFinishedPlayers(), 0u);
    EXPECT_EQ(state.getNextRanking(), PlayerRanking::First);
}

TEST(State, IsAPlainValueWithoutHeapMemory) {
    // Copying a member that owns heap memory, such as a vector, may throw, so adding one to the
    // state would fail here at compile time.
    static_assert(std::is_nothrow_copy_constructible_v<State>);
    static_assert(std::is_trivially_copyable_v<engine::thirteen::PlayerState>);
    State original = position(PointMode::Casino, {"3s 4c", "5d", "6h", "7s"});
    State copy = original;
    copy.applyAction(play("3s"));
    EXPECT_EQ(original.getCollection(0), cards("3s 4c"));
    EXPECT_EQ(copy.getCollection(0), cards("4c"));
}

TEST(State, TheFirstLeadOfAFirstDealOffersOnlyPlaysWithTheThreeOfSpades) {
    // A collection is saved as a mask with one bit per card, four bits per rank from the Threes up
    // and Spades lowest in each rank. The value 1 is therefore 3s alone, and leads such as 3c or
    // 9s are left out.
    auto const state = position(PointMode::CountCard, {"3s 3c 4d 5h 9s", "6c", "7c", "8c"},
                                {{"required_collection", "1"}});
    // The reduced set builds its sequence on the Three of Clubs, so only
    // the full set offers the sequence with the Three of Spades.
    EXPECT_EQ(moveTexts(state.getLegalMoves(0)), (std::vector<std::string>{"3s", "3s 3c"}));
    EXPECT_EQ(moveTexts(state.getPossibleMoves(0)),
              (std::vector<std::string>{"3s", "3s 3c", "3s 4d 5h"}));
}

TEST(State, LegalMovesBelongToTheSeatToMoveAndThePassComesFirst) {
    auto state = position(PointMode::CountCard, {"5s 9c", "6s 10c", "7s Jc", "8s Qc"});
    EXPECT_EQ(moveTexts(state.getLegalMoves(0)), (std::vector<std::string>{"5s", "9c"}));
    // getLegalMoves answers only for the seat to move and gives the others an empty list.
    // getPossibleMoves answers for a waiting seat too, as the next line shows.
    EXPECT_TRUE(state.getLegalMoves(1).empty());
    EXPECT_FALSE(state.getPossibleMoves(1).empty());
    state.applyAction(play("5s"));
    EXPECT_EQ(moveTexts(state.getLegalMoves(1)), (std::vector<std::string>{"pass", "10c", "6s"}));
    EXPECT_EQ(moveTexts(state.getActions()), moveTexts(state.getLegalMoves(1)));
}

TEST(State, ASeatThatPassedInABombRoundMayOnlyPassOrChopWithFourPairs) {
    auto state = position(PointMode::CountCard,
                          {"3h Ks", "4s 6s 6c 7s 7c 8s 8c 9s 9c 6h 6d Qh", "5s 2s", "2d 7d"});
    // Seat 1 passes on 3h before seat 3's Two turns the round into a bomb round. After seat 0's
    // pass the turn returns to seat 1, which would be skipped in an ordinary round.
    state.applyAction(play("3h"));
    state.applyAction(pass());
    state.applyAction(play("5s"));
    state.applyAction(play("2d"));
    state.applyAction(pass());
    // Seat 1 also holds four Sixes and the three pairs from 7 to 9, and neither is offered.
    EXPECT_EQ(moveTexts(state.getLegalMoves(1)),
              (std::vector<std::string>{"pass", "6d 6h 7s 7c 8s 8c 9s 9c"}));
    // The full list may build the pair of Sixes from any two of the four, so its moves are checked
    // by rule instead of being spelled out.
    for (auto const& move : state.getPossibleMoves(1)) {
        auto const& played = move.getCollection();
        EXPECT_TRUE(played.isEmpty() ||
                    (played.getSize() == 8 && Checker::isGreaterThan(played, cards("2d"))))
            << text(played);
    }
}

// An eight-card sequence is no bomb: a seat that passed on it in an ordinary
// round is out of the round, and its moves are only the pass.
TEST(State, ASeatThatPassedOnAnEightCardSequenceStillGetsAnAnswer) {
    // Seat 1 holds four pairs, 3 to 6, so a test for a bomb round that looked only at the eight
    // cards on the table would wrongly offer them.
    auto state = position(PointMode::CountCard, {"3s 4c 5d 6h 7s 8c 9d 10h Kd",
                                                 "3c 3d 4s 4d 5s 5c 6s 6c 7c 7d Ah", "Qs", "Qc"});
    state.applyAction(play("3s 4c 5d 6h 7s 8c 9d 10h"));
    state.applyAction(pass());
    EXPECT_FALSE(state.isBombRound());
    // Seat 1 has passed only once, so asking for its moves is allowed; a second pass would trip
    // the assertion. Its legal moves are empty because the turn is seat 2's.
    EXPECT_EQ(moveTexts(state.getPossibleMoves(1)), (std::vector<std::string>{"pass"}));
    EXPECT_TRUE(state.getLegalMoves(1).empty());
}

// Five pairs can only reach the table in hands dealt by hand; a seat that
// passed on them must not be offered four pairs, which cannot beat them.
TEST(State, ASeatThatPassedOnFivePairsIsOfferedOnlyWhatBeatsThem) {
    // Seat 1's four pairs run from 8 to Jack and rank above the Threes to Sevens on the table, but
    // eight cards cannot answer ten.
    auto state = position(PointMode::CountCard, {"2h Kd", "8s 8c 9s 9c 10s 10c Js Jc Ah",
                                                 "3s 3c 4s 4c 5s 5c 6s 6c 7s 7c Qh", "As"});
    state.applyAction(play("2h"));
    state.applyAction(pass());
    state.applyAction(play("3s 3c 4s 4c 5s 5c 6s 6c 7s 7c"));
    // These are the passes of seats 3 and 0, which bring the turn back to seat 1.
    state.applyAction(pass());
    state.applyAction(pass());
    ASSERT_EQ(state.getNextPlayerIndex(), 1u);
    EXPECT_EQ(moveTexts(state.getLegalMoves(1)), (std::vector<std::string>{"pass"}));
}

// The rule of a single play and the move list agree: over whole games from
// shuffled deals, every set of cards of the seat to move may be played
// exactly when the full move list offers it, bomb rounds with seats that
// passed included.
TEST(State, CanPlayAnswersExactlyWhatTheMoveListOffers) {
    // The fixed seed repeats the same deals and moves on one standard library. Another library may
    // map the numbers differently, but the rule being tested holds for any game.
    std::mt19937 random(20261227);
    int passedInABombRound = 0;
    for (int game = 0; game < 12; ++game) {
        State state =
            StateBuilder(PointMode::CountCard).setCardCollections(shuffledDeal(random)).build();
        // Ends a deal with an instant win before any move, so the loop below skips it.
        state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
        while (not state.isOver()) {
            SizeType const seat = state.getNextPlayerIndex();
            std::set<std::uint64_t> offered;
            // Uses the full list, because the reduced one leaves out legal plays and canPlay would
            // seem too generous.
            for (auto const& move : state.getPossibleMoves(seat)) {
                offered.insert(move.getCollection().getMask());
            }
            passedInABombRound += state.isPassed(seat) && state.isBombRound() ? 1 : 0;
            std::uint64_t const hand = state.getCollection(seat).getMask();
            // Walks through every non-empty subset of the hand in falling order: subtracting one
            // and masking turns 1010 into 1000, then 0010, then 0. A full hand of thirteen cards
            // gives 8191 subsets. The pass has mask 0 and is never tried.
            for (std::uint64_t subset = hand; subset != 0; subset = (subset - 1) & hand) {
                ASSERT_EQ(state.canPlay(seat, CardCollection(subset)), offered.contains(subset))
                    << "seat " << seat << " plays " << text(CardCollection(subset)) << " on "
                    << text(state.getWinningCollection());
            }
            auto const moves = state.getLegalMoves(seat);
            state.applyAction(
                moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random)]);
        }
    }
    // Guards against an empty proof: if no seat that had passed ever came up in a bomb round, the
    // hardest case would have gone untested.
    EXPECT_GT(passedInABombRound, 0);
}

TEST(State, AFinishedGameOffersNoLegalMoves) {
    auto state = position(PointMode::CountCard, {"3s", "4c", "5c", "6c"});
    state.applyAction(play("3s"));
    ASSERT_TRUE(state.isOver());
    // After the end this returns an empty list, while getPossibleMoves asserts for a finished
    // seat.
    EXPECT_TRUE(state.getLegalMoves(state.getNextPlayerIndex()).empty());
}

TEST(State, ARandomMoveIsOneOfTheLegalMovesAndASingleOptionIsPlayed) {
    auto state = position(PointMode::CountCard, {"5s 9c", "6s 10c", "7s Jc", "8s Qc"});
    state.applyAction(play("9c"));
    // Seat 1 can only beat the Nine with the Ten, or pass.
    for (int round = 0; round < 20; ++round) {
        // Each draw starts from a fresh copy, so all twenty choose between the same two moves.
        auto copy = state;
        copy.playRandomMove();
        auto const& last = copy.getLastCollection();
        EXPECT_TRUE(last.isEmpty() || last == cards("10c"));
        EXPECT_EQ(copy.getLastPlayerIndex(), 1u);
    }
    // Seat 0 leads with one card and cannot pass on an empty table, so 5s is its only move, and
    // playing it ends the game.
    auto lead = position(PointMode::CountCard, {"5s", "6s 10c", "7s Jc", "8s Qc"});
    lead.applyRandomAction();
    EXPECT_TRUE(lead.isOver());
}

TEST(State, RandomMovesAreDrawnEvenlyFromTheLegalMoves) {
    auto state = position(PointMode::CountCard, {"5s 9c", "6s 10c Jd Kh Ah", "7s Jc", "8s Qc"});
    state.applyAction(play("5s"));
    auto const moves = state.getLegalMoves(1);
    // All five cards beat 5s, and they form no pair or sequence that could add moves.
    ASSERT_EQ(moves.size(), 6u); // the pass and five singles
    std::map<std::uint64_t, int> chosen;
    constexpr int Draws = 12000;
    for (int draw = 0; draw < Draws; ++draw) {
        auto copy = state;
        copy.playRandomMove();
        ++chosen[copy.getLastCollection().getMask()];
    }
    // A move that was never drawn would have no entry in the map, and the loop below would not
    // notice it.
    ASSERT_EQ(chosen.size(), moves.size());
    // The expected count is 12000 / 6 = 2000. One standard deviation is the root of 12000 × 1/6 ×
    // 5/6, about 41, so the tolerance of 200 is close to five of them.
    for (auto const& [mask, count] : chosen) {
        // Five standard deviations either side of 2000.
        EXPECT_NEAR(count, Draws / 6, 200) << text(CardCollection(mask));
    }
}

// The play-outs take a shortcut for passes; the state must be the one that
// playing the same move gives.
TEST(State, ARandomMoveLeavesTheStateThatPlayingTheSameMoveLeaves) {
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        auto state = StateBuilder(PointMode::CountCard).setDealSeeds({seed, seed}).build();
        state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
        while (not state.isTerminal()) {
            // From each position one copy plays at random and a second repeats the move read back
            // from the first. Comparing the saved maps after every move shows the first step at
            // which the two ways part.
            auto random = state;
            random.playRandomMove();
            auto replayed = state;
            replayed.applyAction(random.getLastAction());
            ASSERT_EQ(random.save(), replayed.save());
            state = random;
        }
    }
}

TEST(State, NewGameEventCarriesTheFirstSeatAndTheFourHands) {
    // Starting at seat 2 shows that the event takes the seat from the state instead of assuming 0.
    auto const state = position(PointMode::CountCard, {"5s", "6s 10c", "7s Jc", "8s Qc"},
                                {{"next_player_index", "2"}});
    auto const events = record(single(state.newGameEvent()));
    Event expected(0, 2, {cards("5s"), cards("6s 10c"), cards("7s Jc"), cards("8s Qc")});
    EXPECT_EQ(events, std::vector<Event>{expected});
}

TEST(State, NextTurnEventOpensARoundOrAsksToBeatTheTable) {
    // Bit 8 is 5s, because 3s is bit 0 and 4s is bit 4. The expected event below names only the
    // seat and its hand.
    auto state = position(PointMode::CountCard, {"5s 9c", "6s 10c", "7s Jc", "8s Qc"},
                          {{"required_collection", "256"}}); // 5♠
    // The required cards are the state's, not the event's.
    EXPECT_EQ(record(single(state.nextTurnEvent())),
              std::vector<Event>{Event(1, 0, {cards("5s 9c")})});
    state.applyAction(play("5s"));
    EXPECT_EQ(record(single(state.nextTurnEvent())),
              std::vector<Event>{turn(1, false, "6s 10c", "5s")});
    // Three passes leave the round to seat 0, so the next event opens a new round with its
    // remaining 9c instead of asking it to beat 5s.
    state.applyAction(pass());
    state.applyAction(pass());
    state.applyAction(pass());
    EXPECT_EQ(record(single(state.nextTurnEvent())),
              std::vector<Event>{Event(1, 0, {cards("9c")})});
    state.applyAction(play("9c"));
    EXPECT_TRUE(state.isOver());
    // Once the last card has ended the game there is no turn to announce, and the result is null.
    EXPECT_EQ(state.nextTurnEvent(), nullptr);
}

TEST(State, AfterAnInstantWinTheNextTurnEventStillOpensTheDeal) {
    // Each seat holds a whole suit from Three to Two, so the game is over on the deal.
    auto state = StateBuilder(PointMode::CountCard)
                     .setCardCollections(hands({"3s 4s 5s 6s 7s 8s 9s 10s Js Qs Ks As 2s",
                                                "3c 4c 5c 6c 7c 8c 9c 10c Jc Qc Kc Ac 2c",
                                                "3d 4d 5d 6d 7d 8d 9d 10d Jd Qd Kd Ad 2d",
                                                "3h 4h 5h 6h 7h 8h 9h 10h Jh Qh Kh Ah 2h"}))
                     .setDealSeeds({})
                     .build();
    state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
    ASSERT_TRUE(state.isOver());
    // The game is over but no move was made, so the opening event is still given. A null result
    // therefore does not mark every finished game.
    EXPECT_EQ(state.nextTurnEvent()->getId(), 1u);
}

TEST(State, TheBombRoundFlagFollowsTheTable) {
    auto state = position(PointMode::CountCard, {"5s 2c", "2h 9c", "7s Jc", "8s Qc"});
    EXPECT_FALSE(state.isBombRound());
    state.applyAction(play("5s"));
    EXPECT_FALSE(state.isBombRound());
    // 2h answers 5s as an ordinary higher single, and the Two now on the table is what turns the
    // flag on.
    state.applyAction(play("2h"));
    EXPECT_TRUE(state.isBombRound());
}

} // namespace
