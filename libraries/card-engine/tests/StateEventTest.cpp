// Typed events: an event reaches only listeners of its own kind, with the
// copies it took when it was made.

#include "StateTestSupport.hpp"
#include "engine/thirteen/PlayOutEngine.hpp"
#include "engine/thirteen/StateEvents.hpp"

#include <gtest/gtest.h>

namespace {

using namespace test;
using namespace engine::thirteen;
using engine::core::make_state_event;
using engine::core::make_state_listener;

TEST(StateEvent, ReachesOnlyListenersOfItsOwnKind) {
    int plays = 0;
    int passes = 0;
    // The callback captures the counter by reference, so the counters are declared before the
    // listeners and outlive them.
    auto const playListener = make_state_listener<PlayListener>(
        [&](unsigned, CardCollection const&, CardCollection const&, CardCollection const&) {
            ++plays;
        });
    auto const passListener =
        make_state_listener<PassListener>([&](unsigned, CardCollection const&) { ++passes; });
    auto const event = make_state_event<PlayEvent>(1u, CardCollection(), cards("3s"), cards("4s"));
    EXPECT_EQ(event->getId(), 3u);
    EXPECT_EQ(playListener->getId(), 3u);
    EXPECT_EQ(passListener->getId(), 4u);
    // Kinds are told apart by id, here 3 against 4. A null listener is also answered with false,
    // so canDispatch can be asked without a null check.
    EXPECT_FALSE(event->canDispatch(passListener.get()));
    EXPECT_FALSE(event->canDispatch(nullptr));
    // Must stop the test on failure, since dispatching to a refused listener ends the process.
    ASSERT_TRUE(event->canDispatch(playListener.get()));
    event->dispatch(playListener.get());
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(passes, 0);
}

TEST(StateEvent, CarriesTheValuesOfTheMomentItWasMade) {
    auto state = position(PointMode::CountCard, {"3s 9c", "4c", "5c", "6c"});
    auto hand = cards("3s 9c");
    StateEventList events;
    // Both events are made before the hand gains Kd and the state plays 3s. They are read only
    // after those changes, so an event that kept a reference would show the new values.
    events.push_back(make_state_event<PassEvent>(2u, hand));
    events.push_back(make_state_event<RefreshEvent>(state));
    hand.insert(card("Kd"));
    // Saved before the move, as the value that the refresh event must still carry.
    auto const saved = state.save();
    state.applyAction(play("3s"));
    auto const recorded = record(events);
    EXPECT_EQ(recorded[0].collections, std::vector<CardCollection>{cards("3s 9c")});
    EXPECT_EQ(recorded[1].state, saved);
}

TEST(StateEvent, APointsEventCarriesTheStateOfItsMomentInTheEnding) {
    auto state =
        position(PointMode::CountCard, {"3c", "4c", "5c", "6c"}, {{"next_player_index", "1"}});
    StateEventList events;
    // Seat 1 goes out with 4c, and the ending then ranks the other seats one after another, adding
    // events as it goes. Each points event must hold a copy taken at its own step, not the final
    // state.
    state.applyAction(play("4c"), events);
    auto const recorded = record(events);
    // The first freeze event is seat 3's; seat 2 is not ranked yet in its copy.
    ASSERT_EQ(recorded[2].id, 6u);
    EXPECT_EQ(recorded[2].seat, 3u);
    EXPECT_EQ(recorded[2].state->at("player_3_ranking"), "4");
    EXPECT_EQ(recorded[2].state->at("player_2_ranking"), "0");
}

TEST(StateEvent, AListenerMayDeriveFromTheListenerType) {
    // canDispatch must accept a subclass as the same kind, and dispatch must reach the override
    // through the virtual call.
    struct Counting : GameOverListener {
        // The base class demands a callback, so it gets an empty one; the override runs in its
        // place.
        Counting() : GameOverListener([] {}) {}
        void onEvent() const override { ++count; }
        // Mutable because onEvent is const and still has to count.
        mutable int count = 0;
    };
    Counting listener;
    auto const event = make_state_event<GameOverEvent>();
    ASSERT_TRUE(event->canDispatch(&listener));
    event->dispatch(&listener);
    EXPECT_EQ(listener.count, 1);
}

TEST(StateEvent, ThePlayOutsPusherMakesNothing) {
    State const state;
    StateEventList events;
    // The false variant neither makes an event nor touches the list, which is why a null list is
    // acceptable as well.
    StateEventPusher<false>::push<PassEvent>(&events, state, 1u, cards("3s"));
    StateEventPusher<false>::push<PassEvent>(nullptr, state, 1u, cards("3s"));
    EXPECT_TRUE(events.empty());
    // The call passes only the seat and two numbers as event values. The pusher itself adds the
    // state to a points event, as the last check of this test shows.
    StateEventPusher<true>::push<PointsChangedEvent>(&events, state, 1u, 2.0f, 3.0f);
    StateEventPusher<true>::push<GameOverEvent>(&events, state);
    EXPECT_EQ(ids(events), "67");
    EXPECT_EQ(record(events)[0].state, state.save());
}

// Played without events, a whole deal (its ending included) puts nothing in
// a list it is given, in every mode, and ends where the play-out ends.
TEST(StateEvent, AWholeDealPlayedWithoutEventsTouchesNoList) {
    for (auto const mode : {PointMode::Score, PointMode::Casino, PointMode::CountCard}) {
        State state;
        // A default state counts as new, so the loop is entered and deals with seeds 17, 18 and so
        // on until a deal has no instant win. The break is what ends it, because a playable deal
        // is still new and the loop condition would hold.
        for (std::uint32_t seed = 17; state.isNew() || state.isOver(); ++seed) {
            state = StateBuilder(mode).setDealSeeds({seed, 4}).build();
            state.checkInstantWin(true, state.getNextPlayerIndex(), nullptr);
            if (not state.isOver()) {
                break;
            }
        }
        auto playOut = state;
        StateEventList events;
        // Seeds the engine shared by the play-outs, so the same moves are chosen on every run.
        engine::thirteen::detail::playOutEngine().seed(5);
        // Two copies of one deal advance in step: playOut without events and state through
        // applyAction. Choosing the move from playOut's list is enough, because both stand at the
        // same position.
        while (not playOut.isTerminal()) {
            auto const seat = playOut.getNextPlayerIndex();
            auto const moves = playOut.getLegalMoves(seat);
            auto const move = moves[engine::thirteen::detail::playOutEngine()() % moves.size()];
            // The list is passed although it must stay empty: the template argument, not a null
            // pointer, has to switch events off.
            playOut.play<false>(seat, move, &events);
            state.applyAction(move);
        }
        EXPECT_TRUE(events.empty()) << "mode " << static_cast<int>(mode) << ": " << ids(events);
        EXPECT_EQ(playOut.save(), state.save());
    }
}

TEST(PlayerState, PassesAreCountedPerRound) {
    engine::thirteen::PlayerState player;
    EXPECT_FALSE(player.isPassed() || player.isPassedBomb() || player.isFinished());
    EXPECT_EQ(player.getPoints(), 0);
    // Having no cards is not the same as being finished; a new player is the first but not the
    // second.
    EXPECT_TRUE(player.isOutOfCards());
    player.setCardCollection(cards("3s 9c"));
    player.pass(cards("Ks"));
    EXPECT_TRUE(player.isPassed());
    EXPECT_FALSE(player.isPassedBomb());
    player.pass(cards("Ks"));
    EXPECT_TRUE(player.isPassedBomb());
    // Takes back only the second pass, so the seat still counts as passed in the round; newRound
    // clears the first one too.
    player.resetPassBomb();
    EXPECT_TRUE(player.isPassed());
    EXPECT_FALSE(player.isPassedBomb());
    player.newRound();
    EXPECT_FALSE(player.isPassed());
}

TEST(PlayerState, PassingWhileAbleToBeatTheTableIsRememberedForTheGame) {
    engine::thirteen::PlayerState player;
    player.setCardCollection(cards("3s 9c"));
    // The argument is what lies on the table. Neither 3s nor 9c beats Ks, so this pass costs
    // nothing, but below 9c beats 8h and the pass is remembered.
    player.pass(cards("Ks"));
    EXPECT_FALSE(player.shouldCompensate());
    player.newRound();
    player.pass(cards("8h"));
    EXPECT_TRUE(player.shouldCompensate());
    // Clears the passes of the round but must keep the compensation mark, which belongs to the
    // whole game.
    player.newRound();
    EXPECT_TRUE(player.shouldCompensate());
}

TEST(PlayerState, AFinishedSeatStaysPassedThroughNewRounds) {
    engine::thirteen::PlayerState player;
    // Finishing sets both pass marks for good. If the two resets below cleared them, a finished
    // seat would look able to move again.
    player.finishInCC<engine::thirteen::points::CountCardPoints>(PlayerRanking::Last);
    player.newRound();
    player.resetPassBomb();
    EXPECT_TRUE(player.isPassed() && player.isPassedBomb());
}

TEST(PlayerState, InstantWinOfTheHand) {
    engine::thirteen::PlayerState player;
    // An empty hand is a valid input and wins nothing, even with the flag that allows first-deal
    // wins.
    EXPECT_EQ(player.checkInstantWin(true), InstantWin::None);
    player.setCardCollection(cards("3s 3c 3d 3h 5s 6c 8d 9h Js Kc 2d 6h 10c"));
    // The flag alone decides whether four Threes count. It is what separates a new game from a
    // continued one in the command tests.
    EXPECT_EQ(player.checkInstantWin(false), InstantWin::None);
    EXPECT_EQ(player.checkInstantWin(true), InstantWin::FourThrees);
    EXPECT_TRUE(player.isInstantWin());
}

} // namespace
