// The commands: where each may run, what it returns and which events it
// appends.

#include "StateTestSupport.hpp"
#include "engine/thirteen/StateCommands.hpp"

#include <gtest/gtest.h>

namespace {

using namespace test;
namespace command = engine::thirteen::command;

// No seat holds an instant win; seat 0 holds the Three of Spades.
Array<CardCollection> const ordinaryDeal =
    hands({"3s 3d 4s 4c 5s 6c 6d 7d 7h Qs Kd Ah 2h", "4d 6s 6h 7s 8d 10c 10d 10h Js Jh Qc Kc Ac",
           "3c 3h 4h 5c 8c 8h 9c 9h Qd Ks As 2s 2c", "5d 5h 7c 8s 9s 9d 10s Jc Jd Qh Kh Ad 2d"});

// Hands back the builder rather than a built state, because command::NewGame takes a builder and
// its process returns the state dealt from it.
StateBuilder builderFor(Array<CardCollection> const& given) {
    StateBuilder builder(PointMode::CountCard);
    builder.setCardCollections(given).setDealSeeds({});
    return builder;
}

TEST(StateCommand, EachCommandRunsOnlyWhereItCan) {
    auto const state = position(PointMode::CountCard, {"3s", "4c", "5c", "6c"});
    // With one card in each hand, a single play decides the game: seat 0 plays 3s, has no cards
    // left, and the game ends. The play is made on the copy, so `state` stays in progress and both
    // kinds of input are at hand.
    auto over = state;
    over.applyAction(play("3s"));
    command::NewGame const newGame(builderFor(ordinaryDeal));
    command::LoadGame const loadGame(state);
    command::ContinueGame const continueGame(over);
    command::Play const playCommand(cards("3s"));
    command::Pass const passCommand;
    command::AssignCollection const assign;

    EXPECT_TRUE(newGame.canProcess(nullptr));
    EXPECT_TRUE(loadGame.canProcess(nullptr));
    // The four commands are unrelated types, so the loop reaches them through pointers to their
    // common protocol. Each needs a state to work on and must refuse a null one, while NewGame and
    // LoadGame accept nothing but null.
    for (engine::core::StateCommandProtocol<State> const* needsState :
         std::initializer_list<engine::core::StateCommandProtocol<State> const*>{
             &continueGame, &playCommand, &passCommand, &assign}) {
        EXPECT_FALSE(needsState->canProcess(nullptr));
    }
    EXPECT_FALSE(newGame.canProcess(&state));
    EXPECT_FALSE(loadGame.canProcess(&state));
    EXPECT_TRUE(playCommand.canProcess(&state));
    // canProcess accepts a pass although nothing lies on the table yet. That a pass needs a play
    // to answer is checked later, by the assertion on winningPlayerIndex_ in StateRules.cpp.
    EXPECT_TRUE(passCommand.canProcess(&state));
    EXPECT_TRUE(assign.canProcess(&state));
    // Only a finished game can be continued, and a finished game's hands
    // are settled.
    EXPECT_FALSE(continueGame.canProcess(&state));
    EXPECT_TRUE(continueGame.canProcess(&over));
    EXPECT_FALSE(assign.canProcess(&over));
}

TEST(StateCommand, NewGameDealsAndAnnouncesTheDeal) {
    StateEventList events;
    auto const state = command::NewGame(builderFor(ordinaryDeal)).process(nullptr, events);
    // Comparing the whole list, not just its first entry, also proves that no turn event or other
    // event follows the deal.
    EXPECT_EQ(record(events),
              std::vector<Event>{Event(
                  0, 0, std::vector<CardCollection>(ordinaryDeal.begin(), ordinaryDeal.end()))});
    EXPECT_EQ(state.getNextPlayerIndex(), 0u);
    EXPECT_FALSE(state.isOver());
}

TEST(StateCommand, NewGameEndsAtOnceOnAnInstantWin) {
    auto const dragons = twoDragonHeads();
    StateEventList events;
    // The ids are joined without separators, and the adjacent literals below form one string. It
    // opens with 0 for the deal and closes with 7 for the end of the game; each 6 is a change of
    // points.
    auto const state = command::NewGame(builderFor(dragons)).process(nullptr, events);
    // Seat 2 holds the Three of Spades, leads, and its dragon head comes first.
    EXPECT_EQ(ids(events), "0"
                           "665"
                           "5"
                           "665"
                           "665"
                           "67");
    EXPECT_EQ(state.getRanking(2), PlayerRanking::InstantWinner);
}

// Seat 0 holds four Threes, an instant win only on the deal of a new game.
Array<CardCollection> const fourThrees =
    hands({"3s 3c 3d 3h 5s 6c 8d 9h Js Kc 2d 6h 10c", "4s 4c 5c 5d 7s 7c 8s 9s 10s Jc Qd Ks 2h",
           "4d 4h 5h 6s 6d 7d 8c 9c 10d Jd Qs Kd Ah", "7h 8h 9d 10h Jh Qc Qh Kh As Ac Ad 2s 2c"});

TEST(StateCommand, ContinueGameDealsTheNextGameWithoutFirstDealInstantWins) {
    // Seat 1 moves first here so that the winner differs from seat 0, which is both the default
    // first seat and the holder of the Three of Spades in the next deal. Otherwise the check of
    // the next lead could pass by accident.
    auto last = position(PointMode::Casino, {"3s", "4c", "5c", "6c"}, {{"next_player_index", "1"}});
    last.applyAction(play("4c")); // seat 1 goes out and leads the next deal
    StateEventList events;
    auto const next =
        command::ContinueGame(last).setCardCollections(fourThrees).process(&last, events);
    // A lone deal event shows that the four Threes of seat 0 started no ending.
    EXPECT_EQ(ids(events), "0");
    // The command was given only new hands, so the mode must come from the finished game.
    EXPECT_EQ(next.getPointMode(), PointMode::Casino);
    EXPECT_TRUE(next.isNew());
    EXPECT_FALSE(next.isOver());
    EXPECT_EQ(next.getInstantWin(0), InstantWin::None);
    EXPECT_EQ(next.getCollection(0), fourThrees[0]);
    // The winner of the last game leads, not the holder of 3s. For the same reason no card is
    // required in the first play, as checked below: seat 1 does not hold 3s and could not meet
    // such a demand.
    EXPECT_EQ(next.getNextPlayerIndex(), 1u);
    EXPECT_TRUE(next.getRequiredCollection().isEmpty());
    // A new game counts them.
    auto const fresh = command::NewGame(builderFor(fourThrees)).process(nullptr, events);
    EXPECT_EQ(fresh.getRanking(0), PlayerRanking::InstantWinner);
}

TEST(StateCommand, LoadGameInstallsTheStateAndRefreshesOnce) {
    auto const held = position(PointMode::Score, {"3s 9h", "4c", "5c", "6c"});
    StateEventList events;
    auto const loaded = command::LoadGame(held).process(nullptr, events);
    auto const recorded = record(events);
    // Stops the test here if the list is empty, since front() on an empty vector is undefined
    // behaviour.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front().id, 8u);
    EXPECT_EQ(recorded.front().state, held.save());
    EXPECT_EQ(loaded.save(), held.save());
}

TEST(StateCommand, PlayAndPassLeaveTheGivenStateAndRepeatExactly) {
    auto const state = position(PointMode::CountCard, {"3s 9h", "4c Kd", "5c", "6c"});
    command::Play const lead(cards("3s"));
    StateEventList first;
    StateEventList second;
    // process takes the state by const pointer and returns a new one, so the same command can run
    // twice on the same input. Any state kept inside the command would show up as a difference
    // between the two results.
    auto const once = lead.process(&state, first);
    auto const twice = lead.process(&state, second);
    EXPECT_EQ(state.getCollection(0), cards("3s 9h"));
    EXPECT_EQ(once.save(), twice.save());
    EXPECT_EQ(record(first), record(second));
    EXPECT_EQ(record(first), std::vector<Event>{played(0, "", "3s", "9h")});
    StateEventList passed;
    // The pass runs on `once`, where 3s lies on the table. On `state` the table is still empty and
    // the pass would fail its assertion.
    auto const afterPass = command::Pass().process(&once, passed);
    EXPECT_EQ(ids(passed), "4");
    EXPECT_EQ(afterPass.getNextPlayerIndex(), 2u);
}

TEST(StateCommand, AssignCollectionReplacesOnlyTheStoredHands) {
    auto const state = position(PointMode::CountCard, {"3s 9h", "4c Kd", "5c 7d", "6c"});
    // Seats 1 and 2 hold 4c, Kd, 5c and 7d between them, and the final hands share out exactly
    // these four. The 9h stored first for seat 2 belongs to seat 0, so process would refuse the
    // hands if the second call added to the first instead of replacing it.
    command::AssignCollection assign;
    assign.setCollection(1, cards("4c 5c"));
    assign.setCollection(2, cards("9h"));
    assign.setCollection(2, cards("Kd 7d")); // replaces the hand stored before
    StateEventList events;
    auto const next = assign.process(&state, events);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(next.getCollection(0), cards("3s 9h"));
    EXPECT_EQ(next.getCollection(1), cards("4c 5c"));
    EXPECT_EQ(next.getCollection(2), cards("Kd 7d"));
    EXPECT_EQ(next.getCollection(3), cards("6c"));
}

// Hands that are not the seats' cards used to be accepted as they came.
TEST(StateCommand, AssignCollectionRefusesHandsThatAreNotTheSeatsCards) {
    auto const state = position(PointMode::CountCard, {"3s 9h", "4c Kd", "5c 7d", "6c"});
    // Builds a fresh command on each call, so a hand stored for one case cannot leak into the
    // next. Seats that are not set keep their cards, and the check covers all four hands together.
    auto const refuses = [&state](SizeType seat, char const* hand) {
        command::AssignCollection assign;
        assign.setCollection(seat, cards(hand));
        return not assign.canProcess(&state);
    };
    // Here 3s is still in seat 0's hand; in the next two cases Kd disappears and 2h is held by
    // nobody.
    EXPECT_TRUE(refuses(1, "3s 4c Kd")) << "a card in two hands";
    EXPECT_TRUE(refuses(1, "4c")) << "a card lost";
    EXPECT_TRUE(refuses(1, "4c Kd 2h")) << "a card from nowhere";
    // The 6c of seat 3 moves to seat 2, so no card is lost or doubled. The empty hand is the only
    // reason left to refuse.
    command::AssignCollection emptied;
    emptied.setCollection(3, cards("")).setCollection(2, cards("5c 7d 6c"));
    EXPECT_FALSE(emptied.canProcess(&state)) << "a seat still playing without cards";
    // Hand sizes may change as long as the cards stay the same set: 9h moves from seat 0 to seat
    // 3, which turns hands of two and one into one and two.
    command::AssignCollection moved;
    moved.setCollection(3, cards("6c 9h")).setCollection(0, cards("3s"));
    EXPECT_TRUE(moved.canProcess(&state));
}

TEST(StateCommand, AssignCollectionHandsTheFirstLeadToTheNewHolderOfTheThreeOfSpades) {
    StateEventList dealt;
    auto const state = command::NewGame(builderFor(ordinaryDeal)).process(nullptr, dealt);
    ASSERT_EQ(state.getNextPlayerIndex(), 0u);
    command::AssignCollection swap;
    // Seats 0 and 3 trade 3s for 5d and everything else stays, so both keep thirteen cards and the
    // deal is still whole.
    swap.setCollection(0, cards("3d 4s 4c 5s 5d 6c 6d 7d 7h Qs Kd Ah 2h"));
    swap.setCollection(3, cards("3s 5h 7c 8s 9s 9d 10s Jc Jd Qh Kh Ad 2d"));
    StateEventList events;
    auto const next = swap.process(&state, events);
    EXPECT_EQ(next.getNextPlayerIndex(), 3u);
    EXPECT_EQ(next.getRequiredCollection(), cards("3s"));
    // This needs both the turn and the required card to move together. A seat that is not to move
    // gets an empty list, and a seat without the required card would have no play to offer.
    EXPECT_FALSE(next.getLegalMoves(3).empty());
}

TEST(StateCommand, AssignCollectionLooksForInstantWinsInTheNewHands) {
    StateEventList dealt;
    auto const state = command::NewGame(builderFor(ordinaryDeal)).process(nullptr, dealt);
    command::AssignCollection fourTwos;
    // Seat 0 gives up Qs, Kd and Ah for the three Twos it lacks: 2s and 2c from seat 2, and 2d
    // from seat 3.
    fourTwos.setCollection(0, cards("3s 3d 4s 4c 5s 6c 6d 7d 7h 2s 2c 2d 2h"));
    fourTwos.setCollection(2, cards("3c 3h 4h 5c 8c 8h 9c 9h Qd Ks As Qs Kd"));
    fourTwos.setCollection(3, cards("5d 5h 7c 8s 9s 9d 10s Jc Jd Qh Kh Ad Ah"));
    // Four Twos count even when this is not a first match, unlike four Threes. The first seat is
    // set to 1 so that the winner, seat 0, is not simply the seat named here.
    fourTwos.setFirstMatch(false).setFirstPlayerIndex(1);
    ASSERT_TRUE(fourTwos.canProcess(&state));
    StateEventList events;
    auto const next = fourTwos.process(&state, events);
    EXPECT_TRUE(next.isOver());
    EXPECT_EQ(next.getInstantWin(0), InstantWin::FourTwos);
    EXPECT_EQ(events.back()->getId(), 7u);
}

} // namespace
