// The control panel's game flow through the real table: saves after the
// deal and after moves, loads in each mode after a new launch of the store,
// the user's statistics by ranking, the opponents' profiles and chips, the
// game counter and the twos-chopped count.

#include "table/GameTableFixture.h"

#include "components/GameData.h"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "interfaces/game-scene/nodes/AiPlayer.h"

#include <set>

namespace {

using engine::core::Card;
using engine::core::CardCollection;
using engine::thirteen::PlayerRanking;
using engine::thirteen::PointMode;
using kartoval::GameScene;
namespace data = kartoval::data;

// Runs the real table and checks what its control panel leaves in the stored values and in the
// saved-game store. Each test first opens a freshly dealt table. Some then let the game run by
// frames, while others dispatch finish and play events themselves to reach an outcome without
// playing up to it. Seat 0 is the user and seats 1 to 3 the opponents. The counters keep growing
// from case to case, so they are compared with a reading taken just before each event.
class GameFlow : public tabletest::GameTableTest {
protected:
    static engine::core::EventDispatcher& dispatcher() {
        return *engine::core::ControllerManager::getInstance().getEventDispatcher();
    }
    // Writes the four hands' card masks in seat order. The space keeps neighbours apart: masks 1
    // and 23 give "1 23 ", not the same text as 12 and 3. Whose turn it is does not show here.
    static std::string handsOf(const engine::thirteen::State& state) {
        std::string text;
        for (unsigned seat = 0; seat < 4; ++seat) {
            text += std::to_string(state.getCollection(seat).getMask()) + " ";
        }
        return text;
    }
};

TEST_F(GameFlow, SavesAfterTheDealAndEveryMoveAndCountsTheGames) {
    ux::set<data::MoneyInfo>(500000, 0u);
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    // The first game after installation: 1 stored, the controller told 0.
    EXPECT_EQ(ux::get<data::DealsStartedInfo>(), 1);
    EXPECT_EQ(controller()->gameCounter_, 0);
    const kartoval::GameData* saved = store_->getLastSavedGame(PointMode::CountCard);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(handsOf(*saved->getThirteenState()), handsOf(controller()->getCurrentState()));
    // A deal can already end the game, so the flag is expected to follow the state rather than to
    // be true.
    EXPECT_EQ(ux::get<data::CountCardGameWaitingInfo>(), !controller()->getCurrentState().isOver());
    // Every move saves the state that includes it.
    for (int moves = 0; moves < 3 && !controller()->getCurrentState().isOver(); ++moves) {
        // The next player's index is part of the comparison because a pass changes no hand; by the
        // hands alone it would go unnoticed and the wait would run to its limit.
        const auto before = handsOf(controller()->getCurrentState()) +
                            std::to_string(controller()->getCurrentState().getNextPlayerIndex());
        ASSERT_TRUE(stepUntil([&] {
            auto* user = table->getUserPlayer();
            // The user moves only when the seat shows its turn, no event is waiting and the
            // controller's state names the same player. With one of these missing, the move could
            // be made against a position that is about to change.
            if (user->isTurnActive() && !dispatcher().getNextEvent() &&
                controller()->getCurrentState().getNextPlayerIndex() == user->getPlayerIndex()) {
                const auto legal = user->getLegalMoves();
                // With several legal moves the second is taken, otherwise the only one. An empty
                // collection stands for a pass.
                const auto& move = legal.size() > 1 ? legal[1] : legal[0];
                move.getCollection().isEmpty() ? user->pass() : user->play(move.getCollection());
            }
            // A changed position is not enough: the event queue must be empty too, so that what
            // the move set off, its save included, is done before the store is read.
            return handsOf(controller()->getCurrentState()) +
                       std::to_string(controller()->getCurrentState().getNextPlayerIndex()) !=
                   before && !dispatcher().getNextEvent();
        }, 3000));
        // Fetched again after each move, since a new save may have replaced the object the old
        // pointer led to.
        saved = store_->getLastSavedGame(PointMode::CountCard);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(handsOf(*saved->getThirteenState()), handsOf(controller()->getCurrentState()));
    }
}

TEST_F(GameFlow, LoadsTheHeldGameOfEachModeAfterANewLaunch) {
    for (PointMode mode : {PointMode::Score, PointMode::CountCard}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ux::set<data::MoneyInfo>(500000, 0u);
        GameScene* table = openDealt(true, mode);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(dealPlayable(table));
        frame();
        // Kept as a plain number, because the table it comes from is not used after the new
        // launch.
        const auto profile = table->getControlPanel()->getProfiles()[2].getIndex();
        launch();
        const kartoval::GameData* held = store_->getLastSavedGame(mode);
        ASSERT_NE(held, nullptr);
        // A copy, not a reference: the loaded game plays on and saves again, while the comparison
        // below needs the position as it was held.
        const engine::thirteen::State saved = *held->getThirteenState();
        // The saved game continues: no deal, the same hands, the same faces.
        GameScene* loaded = open(false, mode);
        ASSERT_NE(loaded, nullptr);
        bool dealt = false;
        // The fade (0.5 s), then the load at the end of the transition.
        for (int i = 0; i < 60; ++i) {
            // Sampled before every frame and remembered, so that a deal which starts and ends
            // within the 60 frames is still caught.
            dealt = dealt || loaded->getControlPanel()->isDealing();
            frame();
        }
        EXPECT_FALSE(dealt);
        // The game goes on from the saved position: every hand is the saved
        // one or what is left of it after the moves made since.
        const auto& now = controller()->getCurrentState();
        for (unsigned seat = 0; seat < 4; ++seat) {
            const auto before = saved.getCollection(seat).getMask();
            // The mask keeps cards held now that were not held before, and there must be none.
            // With 1110 before, 0110 now gives 0 and passes; 0001 now gives 1 and fails.
            EXPECT_EQ(now.getCollection(seat).getMask() & ~before, 0u) << "seat " << seat;
        }
        EXPECT_EQ(loaded->getControlPanel()->getProfiles()[2].getIndex(), profile);
    }
}

TEST_F(GameFlow, StatisticsByTheUsersRanking) {
    GameScene* table = openDealt(true, PointMode::Score);
    ASSERT_NE(table, nullptr);
    struct Case {
        PlayerRanking ranking;
        int wins, losses, instantWins;
    };
    // The numbers are the expected rises in wins, losses and instant wins. Each ranking raises
    // exactly one of them, so an instant win does not also count as a win.
    const Case cases[] = {
        {PlayerRanking::First, 1, 0, 0},          {PlayerRanking::Second, 0, 1, 0},
        {PlayerRanking::Third, 0, 1, 0},          {PlayerRanking::Last, 0, 1, 0},
        {PlayerRanking::InstantWinner, 0, 0, 1},  {PlayerRanking::InstantLoser, 0, 1, 0},
        {PlayerRanking::FirstWithFreeze, 1, 0, 0}, {PlayerRanking::Frozen, 0, 1, 0},
        {PlayerRanking::FrozenCompensating, 0, 1, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.ranking));
        const unsigned wins = ux::get<data::WinsInfo>();
        const unsigned losses = ux::get<data::LossesInfo>();
        const unsigned instant = ux::get<data::InstantWinsInfo>();
        dispatcher().dispatchEvent(engine::core::make_state_event<engine::thirteen::FinishedEvent>(
            0u, each.ranking, engine::thirteen::InstantWin::None, CardCollection()));
        // The difference is unsigned: a counter that fell would wrap to a huge number and fail as
        // well.
        EXPECT_EQ(ux::get<data::WinsInfo>() - wins, static_cast<unsigned>(each.wins));
        EXPECT_EQ(ux::get<data::LossesInfo>() - losses, static_cast<unsigned>(each.losses));
        EXPECT_EQ(ux::get<data::InstantWinsInfo>() - instant, static_cast<unsigned>(each.instantWins));
    }
    // Another seat's finish counts nothing.
    const unsigned losses = ux::get<data::LossesInfo>();
    // The same ranking counts as a loss for seat 0 above, so only the seat can keep the counter
    // still.
    dispatcher().dispatchEvent(engine::core::make_state_event<engine::thirteen::FinishedEvent>(
        2u, PlayerRanking::Last, engine::thirteen::InstantWin::None, CardCollection()));
    EXPECT_EQ(ux::get<data::LossesInfo>(), losses);
}

TEST_F(GameFlow, ChoppedTwosCountOnlyBombsOnTwosOfTheUser) {
    GameScene* table = openDealt(true, PointMode::Score);
    ASSERT_NE(table, nullptr);
    // A card's number is its rank, counted from the three, times 4 plus its suit: 48 and 51 have
    // rank 12, the twos; 47 is 11 * 4 + 3, the ace of hearts; 16 to 19 have rank 4, the sevens.
    const CardCollection pairOfTwos(Card(48), Card(51));
    const CardCollection aceOfHearts(Card(47));
    const CardCollection fourSevens(Card(16), Card(17), Card(18), Card(19));
    struct Case {
        unsigned seat;
        CardCollection beaten;
        int counted;
    };
    // The second and third cases each differ from the first in one thing, the beaten cards or the
    // seat. A beaten pair of twos counts once, not twice.
    const Case cases[] = {{0, pairOfTwos, 1}, {0, aceOfHearts, 0}, {1, pairOfTwos, 0}};
    for (const Case& each : cases) {
        const unsigned before = ux::get<data::TwosChoppedInfo>();
        dispatcher().dispatchEvent(engine::core::make_state_event<engine::thirteen::PlayEvent>(
            each.seat, each.beaten, fourSevens, CardCollection(Card(0))));
        EXPECT_EQ(ux::get<data::TwosChoppedInfo>() - before, static_cast<unsigned>(each.counted));
    }
}

TEST_F(GameFlow, OpponentsAreDistinctAndBrokeOnesAreReplaced) {
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    kartoval::ControlPanel* panel = table->getControlPanel();
    const auto user = panel->getProfiles()[0].getIndex();
    // One draw could come out distinct by luck, so it is repeated. The set drops equal faces, and
    // a size of 3 means that no two opponents share one.
    for (int draw = 0; draw < 50; ++draw) {
        panel->generatePlayerProfiles();
        std::set<unsigned> faces;
        for (unsigned seat = 1; seat < 4; ++seat) {
            faces.insert(panel->getProfiles()[seat].getIndex());
            EXPECT_GT(ux::get<data::MoneyInfo>(seat), 0);
        }
        EXPECT_EQ(faces.size(), 3u);
        EXPECT_EQ(panel->getProfiles()[0].getIndex(), user);
    }
    // A broke opponent (at 0 or below) is refilled; the user's chips are not.
    for (long long broke : {0LL, -4000LL}) {
        ux::set<data::MoneyInfo>(broke, 2u);
        // The user is made broke as well, so a refill that also reached seat 0 would show.
        ux::set<data::MoneyInfo>(-300LL, 0u);
        panel->refreshProfile();
        EXPECT_GT(ux::get<data::MoneyInfo>(2u), 0) << broke;
        EXPECT_EQ(ux::get<data::MoneyInfo>(0u), -300) << broke;
    }
}

// No opponent wears the user's face: the draw leaves it out, and an avatar
// chosen since (or a saved game) moves the opponent who wears it to a free
// face, its chips kept.
TEST_F(GameFlow, NoOpponentWearsTheUsersFace) {
    GameScene* table = openDealt(true, PointMode::CountCard);
    ASSERT_NE(table, nullptr);
    kartoval::ControlPanel* panel = table->getControlPanel();
    // The faces of all four seats, the user's included; fewer than 4 in the set means that two
    // seats share one.
    const auto faces = [panel] {
        std::set<unsigned> worn;
        for (unsigned seat = 0; seat < 4; ++seat) {
            worn.insert(panel->getProfiles()[seat].getIndex());
        }
        return worn;
    };
    for (unsigned avatar = 0; avatar < 6; ++avatar) {
        ux::set<data::AvatarInfo>(avatar);
        // The panel has to take over the newly stored avatar before the draws, which must leave
        // out that face and not the previous one.
        panel->updateUserProfile();
        for (int draw = 0; draw < 20; ++draw) {
            panel->generatePlayerProfiles();
            EXPECT_EQ(faces().size(), 4u) << "avatar " << avatar;
        }
    }
    // Provokes the clash: the user picks the face seat 2 is wearing. The user must get it, and
    // seat 2 must change its face but not its chips.
    const unsigned taken = panel->getProfiles()[2].getIndex();
    const long long chips = ux::get<data::MoneyInfo>(2u);
    ux::set<data::AvatarInfo>(taken);
    panel->updateUserProfile();
    EXPECT_EQ(panel->getProfiles()[0].getIndex(), taken);
    EXPECT_EQ(faces().size(), 4u);
    EXPECT_EQ(ux::get<data::MoneyInfo>(2u), chips);
    // The seat shows its new face.
    auto* seat = dynamic_cast<kartoval::AiPlayer*>(table->getPlayer(2));
    ASSERT_NE(seat, nullptr);
    // The node's own profile is compared with the panel's, since a change made only in the panel's
    // list would leave the old face on the table.
    EXPECT_EQ(seat->getProfile()->getIndex(), panel->getProfiles()[2].getIndex());
}

} // namespace
