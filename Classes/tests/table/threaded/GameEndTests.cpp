// The table's end of a game through the real scene, each ending a position
// one move before it: the out-of-chips banner and the way home when the
// chips no longer cover the stake (never below 0), continue when they do,
// neither outside the count-card mode; the rating prompt for a first place
// alone. Moves are the seats' own: the user's by touch where the cards and
// buttons are drawn, the computer seat's by its search.

#include "UXDialogManager.h"
#include "common/AppRateDialog.h"
#include "common/AppRateManager.h"
#include "common/Money.h"
#include "common/WallClock.h"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/StateListenerList.hpp"
#include "table/threaded/TablePositionFixture.h"

#include <array>
#include <string>

namespace {

using engine::thirteen::PlayerRanking;
using engine::thirteen::PointMode;
using kartoval::GameScene;
namespace data = kartoval::data;

constexpr const char* SeatTwo = "3d 4d 7d 10d Qd";
constexpr const char* SeatThree = "5s Ks Jd";

class GameEnd : public tabletest::TablePositionTest {
protected:
    void SetUp() override {
        TablePositionTest::SetUp();
        ux::set<data::ChosenTableInfo>(0u);
        gameOvers_.addListener<engine::thirteen::GameOverListener>([this] { over_ = true; }, -1000);
    }

    long long chips() const { return ux::get<data::MoneyInfo>(0u); }
    static long long stake() { return kartoval::getBettingMoney(0); }

    // Seat 1 goes out on its last card, the ace of clubs, at its own lead;
    // the user is left holding six cards.
    GameScene* seatOneGoesOut(PointMode mode) {
        GameScene* table = openAt(lead({"4h 5h 7h 9h Jh Kh", "Ac", SeatTwo, SeatThree}, 1, mode));
        return table && waitForGameOver() ? table : nullptr;
    }

    // Frames until the game-over event has gone out.
    bool waitForGameOver() {
        over_ = false;
        return stepUntil([&] { return over_; }, 3000);
    }

    // The user's last card, tapped and played where they are drawn.
    void playLastCard(GameScene* table, const char* card) {
        ASSERT_TRUE(stepUntil(
            [&] { return userToMove(table) && handAtRest(table->getUserPlayer()); }, 600));
        tapCard(table->getUserPlayer(), card);
        tap(centreOf(table->getUserPlayer()->getPlayButton()));
    }

    static bool shown(const stage::Node* node) { return node && node->isVisible(); }

    engine::core::StateListenerList gameOvers_;
    bool over_ = false;
};

// After the game-over event: the banner at once, the button a second later.
TEST_F(GameEnd, ChipsBelowTheStakeShowTheBannerAndTheWayHomeAfterASecond) {
    // The chips the user loses when seat 1 goes out, measured once.
    ux::set<data::MoneyInfo>(stake() * 100, 0u);
    ASSERT_NE(seatOneGoesOut(PointMode::CountCard), nullptr);
    const long long loss = stake() * 100 - chips();
    ASSERT_GT(loss, 0);

    struct Case {
        const char* name;
        long long before;
        long long after;
        bool outOfChips;
    };
    const Case cases[] = {
        {"from 300 to 0, never below", 300, 0, true},
        {"exactly the stake left", stake() + loss, stake(), false},
        {"one chip short of the stake", stake() + loss - 1, stake() - 1, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ux::set<data::MoneyInfo>(each.before, 0u);
        GameScene* table = seatOneGoesOut(PointMode::CountCard);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(chips(), each.after);
        EXPECT_EQ(shown(table->getGameOverSprite()), each.outOfChips) << "the banner, at once";
        stage::ui::Button* chosen =
            each.outOfChips ? table->getGameOverButton() : table->getContinueButton();
        stage::ui::Button* other =
            each.outOfChips ? table->getContinueButton() : table->getGameOverButton();
        settle(0.9f);
        EXPECT_FALSE(shown(chosen)) << "not before a second";
        settle(0.2f);
        EXPECT_TRUE(shown(chosen)) << "a second after the end";
        EXPECT_FALSE(shown(other));
        EXPECT_TRUE(shown(table->getLuckyStarButton()));
    }
}

TEST_F(GameEnd, OutsideTheCountCardModeNeitherContinueNorTheWayHomeComes) {
    GameScene* table = seatOneGoesOut(PointMode::Score);
    ASSERT_NE(table, nullptr);
    settle(2);
    EXPECT_FALSE(shown(table->getContinueButton()));
    EXPECT_FALSE(shown(table->getGameOverButton()));
    EXPECT_FALSE(shown(table->getGameOverSprite()));
    EXPECT_TRUE(shown(table->getLuckyStarButton()));
}

// The prompt may come (third launch, a day since the first); whether it does
// is the user's finish: first, and first alone. The card engine ranks the
// first seat out 1 (7 while frozen seats pay it) and every other seat 4, so
// a second place comes here only as a reported event.
TEST_F(GameEnd, TheRatingPromptComesForAFirstPlaceOnly) {
    kartoval::AppRateManager& rating = kartoval::AppRateManager::getInstance();
    if (!rating.isInitialized()) {
        rating.initialize("table-tests");
    }
    enum class Ending { UserGoesOut, SeatOneGoesOut, Reported };
    struct Case {
        const char* name;
        PlayerRanking ranking;
        std::array<const char*, 4> hands;
        Ending ending;
        bool prompt;
    };
    const Case cases[] = {
        {"first",
         PlayerRanking::First,
         {"4h", "3c 4c 7c Jc Qc", SeatTwo, SeatThree},
         Ending::UserGoesOut,
         true},
        {"first while a seat is frozen",
         PlayerRanking::FirstWithFreeze,
         {"4h", "3c 4c 7c Jc Qc", "3d 4d 5d 6d 7d 8d 9d 10d Qd Kd Ad 2d 2h", SeatThree},
         Ending::UserGoesOut,
         false},
        {"last",
         PlayerRanking::Last,
         {"4h 5h 6h", "Ac", SeatTwo, SeatThree},
         Ending::SeatOneGoesOut,
         false},
        {"second",
         PlayerRanking::Second,
         {"4h 5h 6h", "3c 4c 7c Jc Qc", SeatTwo, SeatThree},
         Ending::Reported,
         false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ux::set<data::LaunchesSinceVersionChangeInfo>(
            kartoval::AppRateManager::LaunchesBeforePrompt);
        ux::set<kartoval::AppRateInfo>(kartoval::AppRate::None);
        ux::set<data::RatingReferenceTimeInfo>(kartoval::WallClock::now() -
                                               2 * kartoval::AppRateManager::FirstWait);
        ASSERT_TRUE(rating.canShow());
        GameScene* table = openAt(lead(each.hands, each.ending == Ending::SeatOneGoesOut ? 1 : 0));
        ASSERT_NE(table, nullptr);
        if (each.ending == Ending::UserGoesOut) {
            playLastCard(table, each.hands[0]);
        } else if (each.ending == Ending::Reported) {
            ASSERT_TRUE(stepUntil([&] { return userToMove(table); }, 600));
            auto& dispatcher = *engine::core::ControllerManager::getInstance().getEventDispatcher();
            dispatcher.dispatchEvent(
                engine::core::make_state_event<engine::thirteen::FinishedEvent>(
                    0u, PlayerRanking::Second, engine::thirteen::InstantWin::None,
                    test::cards(each.hands[0])));
            dispatcher.dispatchEvent(
                engine::core::make_state_event<engine::thirteen::GameOverEvent>());
            over_ = true;
        }
        if (each.ending != Ending::Reported) {
            ASSERT_TRUE(waitForGameOver());
        }
        settle();
        EXPECT_EQ(table->getUserRanking(), static_cast<unsigned>(each.ranking));
        auto* dialog = dynamic_cast<kartoval::AppRateDialog*>(
            ux::dialog::DialogManager::getInstance().getTopDialog());
        EXPECT_EQ(dialog != nullptr, each.prompt);
    }
}

} // namespace
