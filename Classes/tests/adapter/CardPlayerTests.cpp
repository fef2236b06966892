/*
 * Checks what a seat does with a change of points and how it passes its requests to the game
 * controller. A change times the stake of the chosen table goes to the seat's stored balance, then
 * to the display calls that the test seat records. The stored values live in memory, while the
 * controller sits in a manager shared by the whole process, so the fixture installs one before
 * each test and removes it afterwards. Other tests replace that controller with a finished game,
 * with none or with one of another kind.
 */
#include "SeatFixture.h"
#include "StageFixture.h"
#include "common/Money.h"
#include "components/DataIds.h"
#include "engine/core/Description.hpp"
#include "engine/thirteen/State.hpp"
#include "enginetest/StandInController.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/thirteen/CardPosition.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "stage/base/Log.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

using engine::thirteen::PointMode;
using gametest::TestSeat;
using kartoval::data::ChosenTable;
using kartoval::data::DoublePoints;
using kartoval::data::Money;

// Comparing the whole recorded list with this single entry also proves that the amount was shown
// exactly once.
std::vector<TestSeat::Shown> shownOnce(long long amount, bool gameGoesOn) {
    return {{amount, gameGoesOn}};
}

// Moves as texts, since moves compare by what they hold.
std::vector<std::string> texts(const std::vector<engine::thirteen::Action>& moves) {
    // The text is taken from the move's cards, so two lists are equal when they describe the same
    // cards in the same order.
    std::vector<std::string> result;
    for (const auto& move : moves) {
        result.push_back(engine::getDescription(move.getCollection()));
    }
    return result;
}

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

engine::core::ControllerManager& manager() {
    return engine::core::ControllerManager::getInstance();
}

// A seat at a dealt table whose game goes on, with its stored values in memory.
class SeatTest : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        manager().setController(
            std::make_unique<engine::thirteen::ThirteenController>(PointMode::CountCard));
        controller().demoGame(gametest::playableHands(3));
        // Clears what the deal left in the dispatcher, so that a test starts from a quiet one.
        manager().getEventDispatcher()->clearEvents({});
    }
    void TearDown() override {
        manager().resetController();
        manager().getEventDispatcher()->clearEvents({});
        StageTest::TearDown();
    }

    // The cast is unchecked: call this only while a Thirteen controller is installed, not after a
    // reset or a change to another kind.
    static engine::thirteen::ThirteenController& controller() {
        return static_cast<engine::thirteen::ThirteenController&>(*manager().getController());
    }
    stage::RefPtr<TestSeat> seat(unsigned int index, PointMode mode = PointMode::CountCard) {
        return TestSeat::create(index, mode);
    }
    void chooseTable(unsigned int table) { values.put(ChosenTable, std::to_string(table)); }
    // A balance is stored under the money id with the seat's index in its key, "___2" for seat 2.
    // Store one before asking: a missing value reads as empty text, on which stoll throws.
    long long balance(unsigned int index) const {
        return std::stoll(values.text(Money, "___" + std::to_string(index)));
    }

    // Answers the seats' reads of the table, the balances and the double-points flag for as long
    // as the fixture lives.
    gametest::MemoryValues values;
};

// One change of points at one table, with the chips it must come to and the mood the seat must
// show.
struct StakeCase {
    unsigned int table;
    float change;
    long long chips;
    int mood;
};

class PointsToChips : public SeatTest, public testing::WithParamInterface<StakeCase> {};

TEST_P(PointsToChips, AtEachStakeTheChangeTimesTheStakeIsAddedShownAndFelt) {
    const StakeCase& c = GetParam();
    chooseTable(c.table);
    // The starting balance is far above the largest loss in the cases, 7500000 chips, so no
    // balance here goes below zero.
    values.put(Money, "100000000", "___2");
    auto player = seat(2);
    // The 7 is the seat's total of points and appears in no expected value: chips and mood come
    // from the change alone.
    player->onPointsChanged(2, 7.0f, c.change);
    EXPECT_EQ(balance(2), 100000000 + c.chips);
    ASSERT_EQ(player->balances.size(), 1u);
    EXPECT_EQ(player->balances[0], 100000000 + c.chips);
    ASSERT_EQ(player->shown.size(), 1u);
    EXPECT_EQ(player->shown[0], (TestSeat::Shown{c.chips, true}));
    EXPECT_EQ(player->moods, std::vector<int>{c.mood});
}

std::vector<StakeCase> stakeCases() {
    std::vector<StakeCase> cases;
    const auto stakes = kartoval::getBettingMoneys();
    for (unsigned int table = 0; table < stakes.size(); ++table) {
        // With the stake of 1000 at table 0, a change of -1.5 is -1500 chips. The mood is the
        // change with its fraction dropped, so -1.5 feels like -1.
        cases.push_back({table, -1.5f, -stakes[table] * 3 / 2, -1});
        cases.push_back({table, 2.0f, stakes[table] * 2, 2});
    }
    // A change beyond the moods the emotions know feels like the strongest one.
    cases.push_back({0, -13.0f, -13000, -2});
    // Half a point is 500 chips and a mood of 0 that is still shown, unlike a change of exactly 0,
    // which shows no mood at all.
    cases.push_back({0, 0.5f, 500, 0});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stakes, PointsToChips, testing::ValuesIn(stakeCases()));

TEST_F(SeatTest, TheSpecialCasesOfAChange) {
    chooseTable(0);
    values.put(Money, "5000", "___0");
    values.put(Money, "5000", "___1");

    // Another seat's change is none of this seat's business.
    auto user = seat(0);
    user->onPointsChanged(1, 2.0f, 2.0f);
    EXPECT_EQ(balance(0), 5000);
    EXPECT_TRUE(user->shown.empty());
    EXPECT_TRUE(user->moods.empty());

    // No change: nothing is added, 0 is shown, and the seat shows no feeling.
    user->onPointsChanged(0, 0.0f, 0.0f);
    EXPECT_EQ(balance(0), 5000);
    EXPECT_TRUE(user->balances.empty());
    EXPECT_EQ(user->shown, shownOnce(0, true));
    EXPECT_TRUE(user->moods.empty());

    // A loss larger than the balance is taken whole while the game goes
    // on (the game over brings a debt back to 0); later gains add to it.
    auto loser = seat(1);
    loser->onPointsChanged(1, -8.0f, -8.0f);
    // 5000 - 8000 = -3000, and the gain of 2 points then brings it to -3000 + 2000 = -1000.
    EXPECT_EQ(balance(1), -3000);
    EXPECT_EQ(loser->shown, shownOnce(-8000, true));
    loser->onPointsChanged(1, -6.0f, 2.0f);
    EXPECT_EQ(balance(1), -1000);
    // Back to 5000, so that the 7000 expected below is this balance plus 2 x 1000 chips.
    values.put(Money, "5000", "___1");

    // In score mode the chips are the same but the points are shown.
    auto scorer = seat(1, PointMode::Score);
    scorer->onPointsChanged(1, 2.0f, 2.0f);
    EXPECT_EQ(balance(1), 7000);
    EXPECT_EQ(scorer->shown, shownOnce(2, true));
}

TEST_F(SeatTest, DoublePointsDoubleOnlyWhatTheUserIsShown) {
    chooseTable(0);
    // The flag is on for both seats, yet it applies to seat 0, the user, alone: seat 1 is shown
    // its plain 2000.
    values.put(DoublePoints, "1");
    values.put(Money, "50000", "___0");
    auto user = seat(0);
    auto other = seat(1);
    user->onPointsChanged(0, 2.0f, 2.0f);
    other->onPointsChanged(1, 2.0f, 2.0f);
    EXPECT_EQ(balance(0), 52000); // the change, not doubled
    EXPECT_EQ(user->shown, shownOnce(4000, true));
    EXPECT_EQ(other->shown, shownOnce(2000, true));

    // In score mode the doubled change is shown: half a point counts as one.
    auto scorer = seat(0, PointMode::Score);
    // The doubling must come before the change becomes a whole number: 0.5 x 2 = 1, whereas 0.5
    // cut to 0 first would show 0.
    scorer->onPointsChanged(0, 0.5f, 0.5f);
    EXPECT_EQ(scorer->shown, shownOnce(1, true));
}

TEST_F(SeatTest, OnceTheGameIsOverTheChangeIsShownAsTheLastOne) {
    // Seat 0 holds four Threes: an instant win that ends the game at the deal.
    std::array<engine::core::CardCollection, 4> hands{};
    // Deals the deck in card order, 13 to a hand: cards 0 to 12 go to seat 0, 13 to 25 to seat 1,
    // and so on.
    for (unsigned card = 0; card < 52; ++card) {
        hands[card / 13].insert(engine::core::Card(card));
    }
    manager().setController(
        std::make_unique<engine::thirteen::ThirteenController>(PointMode::CountCard));
    controller().demoGame(hands);
    // Without a finished game the expectation below would test the ordinary case, so the test
    // stops here if the deal did not end it.
    ASSERT_TRUE(controller().getCurrentState().isOver());
    chooseTable(0);
    auto player = seat(3);
    player->onPointsChanged(3, 0.0f, -1.0f);
    // The false marks the amount as the last one; in the other tests the game goes on and the mark
    // is true.
    EXPECT_EQ(player->shown, shownOnce(-1000, false));
}

TEST_F(SeatTest, ChipsAreSixtyFourBitAndSaturate) {
    // A damaged save file's table reads as the nearest one, the largest stake.
    chooseTable(40);
    stage::LogCapture log;
    auto user = seat(0);
    // 1000 points at the stake of 5000000 are 5000000000 chips, more than 32 bits can hold.
    EXPECT_EQ(user->getChangedMoney(1000.0f, PointMode::CountCard), 5000000000LL);
    EXPECT_TRUE(log.contains("stored table 40"));
    // A product outside the range must be limited before it is converted, because converting such
    // a float to an integer is undefined in C++. The same holds for NaN, which counts as no
    // change.
    EXPECT_EQ(user->getChangedMoney(1e30f, PointMode::CountCard), kMax);
    EXPECT_EQ(user->getChangedMoney(-1e30f, PointMode::CountCard), kMin);
    EXPECT_EQ(user->getChangedMoney(std::numeric_limits<float>::quiet_NaN(), PointMode::CountCard),
              0);

    // The balance stops at the end of the range, and so does the doubled amount.
    values.put(Money, std::to_string(kMax - 10), "___0");
    values.put(DoublePoints, "1");
    user->onPointsChanged(0, 0.0f, 1e30f);
    EXPECT_EQ(balance(0), kMax);
    EXPECT_EQ(user->shown.back().amount, kMax);
    user->onPointsChanged(0, 0.0f, -1e30f);
    // The loss is itself limited to the smallest value, and largest plus smallest is exactly -1,
    // so the sum needs no limit here. Doubling that loss for the display does, and it stays at the
    // smallest value.
    EXPECT_EQ(balance(0), -1);
    EXPECT_EQ(user->shown.back().amount, kMin);
}

TEST_F(SeatTest, TheControllerAnswersTheSeatsRequests) {
    // The seat whose turn it is, since its moves are compared and then one of them is played.
    auto mover = seat(controller().getCurrentState().getNextPlayerIndex());
    const auto& state = controller().getCurrentState();
    EXPECT_EQ(texts(mover->getLegalMoves()), texts(state.getLegalMoves(mover->getPlayerIndex())));
    EXPECT_EQ(texts(mover->getPossibleMoves()),
              texts(state.getPossibleMoves(mover->getPlayerIndex())));
    EXPECT_TRUE(mover->verify({}));
    // Taken before the play, because the possible moves are those of the current state.
    const auto lead = mover->getPossibleMoves().front().getCollection();
    EXPECT_EQ(mover->verify(lead), controller().verify(lead));

    mover->play(lead);
    // The turn has passed on, which shows that the play reached the controller.
    EXPECT_NE(controller().getCurrentState().getNextPlayerIndex(), mover->getPlayerIndex());
    auto next = seat(controller().getCurrentState().getNextPlayerIndex());
    next->pass();
    EXPECT_TRUE(controller().getCurrentState().isPassed(next->getPlayerIndex()));
}

// A controller of another game, paused and taking any command: every
// request of a Thirteen seat is refused all the same.
std::unique_ptr<enginetest::StandInController> otherController() {
    auto other = std::make_unique<enginetest::StandInController>();
    other->paused = true;
    other->acceptsCommands = true;
    return other;
}

// Runs the same requests twice, first with no controller and then with one that would accept them,
// so the refusal must come from the seat itself.
TEST_F(SeatTest, WithoutAThirteenControllerNothingIsAllowed) {
    auto player = seat(0);
    // Read now, while the Thirteen controller is still there to be asked.
    const auto cards = controller().getCurrentState().getCollection(0);
    for (const bool absent : {true, false}) {
        SCOPED_TRACE(absent ? "no controller" : "another kind of controller");
        auto other = otherController();
        // The manager takes ownership in the second pass; this pointer keeps the counters within
        // reach and is read only while that controller is installed.
        const enginetest::StandInController* installed = other.get();
        if (absent) {
            manager().resetController();
        } else {
            manager().setController(std::move(other));
        }
        stage::LogCapture log;
        // With a Thirteen controller an empty selection is accepted, so the false comes from the
        // missing controller and not from the cards.
        EXPECT_FALSE(player->verify({}));
        EXPECT_TRUE(player->getLegalMoves().empty());
        EXPECT_TRUE(player->getPossibleMoves().empty());
        player->play(cards);
        player->pass();
        player->think();
        EXPECT_TRUE(log.contains("verify is not allowed"));
        EXPECT_TRUE(log.contains("play is not allowed"));
        EXPECT_TRUE(log.contains("think is not allowed"));
        if (not absent) {
            // Both counters at 0 mean that the requests were stopped before the controller, not
            // refused by it.
            EXPECT_EQ(installed->commands, 0);
            EXPECT_EQ(installed->thoughts, 0);
        }
    }
}

TEST_F(SeatTest, ASeatWithoutAPlaceListsNoMoves) {
    auto player = seat(0);
    // Without an index there is no hand to list moves for; the lists come back empty although a
    // controller is installed.
    player->resetPlayerIndex();
    stage::LogCapture log;
    EXPECT_TRUE(player->getLegalMoves().empty());
    EXPECT_TRUE(log.contains("no place at the table"));
}

TEST_F(SeatTest, EveryCardHasTheNeutralPlacementAndUnregisteringClearsTheListeners) {
    auto player = seat(1);
    const engine::core::Transformation neutral{0, 1, 0, 0};
    EXPECT_EQ(player->getCardTransformation(engine::core::Card(7)), neutral);
    EXPECT_EQ(
        player->getTransformation(engine::thirteen::xform::CardPosition(engine::core::Card(51))),
        neutral);

    player->registerEvents();
    EXPECT_TRUE(player->isRegistered());
    player->unregisterEvents();
    EXPECT_FALSE(player->isRegistered());
    // The points event reaches the seat no more.
    chooseTable(0);
    // The event names seat 1, this seat's own index, so a listener left behind would have recorded
    // an amount of 1000.
    manager().getEventDispatcher()->dispatchEvent(
        engine::core::make_state_event<engine::thirteen::PointsChangedEvent>(
            1u, 1.0f, 1.0f, controller().getCurrentState()));
    EXPECT_TRUE(player->shown.empty());
}

TEST(PlayerProtocol, HoldsACopyOfTheLastProfileSet) {
    stage::RefPtr<TestSeat> player = TestSeat::create(0, PointMode::CountCard);
    EXPECT_EQ(player->getProfile(), nullptr);
    kartoval::PlayerProfile profile = kartoval::PlayerProfile::Player3;
    player->setProfile(profile);
    // Changes the caller's object after it was handed over; the seat still answers "Wayne", so it
    // does not refer to that object.
    profile.setName("Someone");
    ASSERT_NE(player->getProfile(), nullptr);
    EXPECT_EQ(player->getProfile()->getName(), "Wayne");
    player->setProfile(kartoval::PlayerProfile::Player6);
    EXPECT_EQ(player->getProfile()->getIndex(), 5u);
    // This test uses no fixture, so it empties the autorelease pool itself.
    stage::AutoreleasePool::getInstance().clear();
}

} // namespace
