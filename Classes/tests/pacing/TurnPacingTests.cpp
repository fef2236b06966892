/*
 * Checks how the control panel spaces out queued state events over frames of the virtual clock,
 * and how the waiting and thinking times behind that pacing are worked out. The pacing tests queue
 * events, run frames, and compare the ids the journal heard with the frame they came in. Plays and
 * point changes pass at once, while round openings, turns and finishes are held: the frame that
 * finds one at the head only starts its countdown, and later frames use the time up. The
 * parameterized tests run no frames and read the durations straight from the panel and its seats.
 */
#include "PacedTable.h"
#include "stage/base/Log.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::chrono_literals;
using engine::core::CardCollection;
using engine::core::make_state_event;
using gametest::PacedTable;
using kartoval::ControlPanel;
namespace thirteen = engine::thirteen;

class TurnPacing : public PacedTable {
protected:
    // A dealt game, so that the seats' handlers find a state.
    void SetUp() override {
        PacedTable::SetUp();
        controller().demoGame(gametest::playableHands(5));
        // Dropping whatever the deal queued leaves the queue empty, so a test hears only the
        // events it pushes itself.
        dispatcher().clearEvents({});
    }

    // The events of the examples, as the controller makes them.
    void push(unsigned id) {
        // The ids are the numbers PacedTable::listen() records, so an event pushed as 3 is heard
        // as 3. The two lists have to stay in step.
        switch (id) {
        case 1:
            dispatcher().pushEvent(
                make_state_event<thirteen::RoundOpeningEvent>(0u, CardCollection()));
            break;
        case 2:
            dispatcher().pushEvent(make_state_event<thirteen::NextTurnEvent>(
                1u, false, CardCollection(), CardCollection()));
            break;
        case 3:
            dispatcher().pushEvent(make_state_event<thirteen::PlayEvent>(
                0u, CardCollection(), CardCollection(), CardCollection()));
            break;
        case 5:
            dispatcher().pushEvent(make_state_event<thirteen::FinishedEvent>(
                2u, thirteen::PlayerRanking::First, thirteen::InstantWin::None, CardCollection()));
            break;
        case 6:
            dispatcher().pushEvent(
                make_state_event<thirteen::PointsChangedEvent>(3u, 0.0f, 0.0f, thirteen::State()));
            break;
        default:
            // FAIL() returns from this call only; the list overload below would still push its
            // remaining ids.
            FAIL() << "no example event " << id;
        }
    }
    void push(std::initializer_list<unsigned> ids) {
        for (unsigned id : ids) {
            push(id);
        }
    }
    // Frames of 16 ms until something is heard; how many it took.
    int framesUntilHeard(int bound = 1000) {
        // The frame runs before the check, so the count includes the frame that delivered the
        // event. The bound turns a stalled queue into -1 instead of an endless loop.
        for (int count = 1; count <= bound; ++count) {
            frame(16);
            // Ids left over from an earlier call end the loop at its first frame, so takeHeard()
            // must empty them before the next measurement.
            if (not heardNow_.empty() || not(heardNow_ = heard()).empty()) {
                return count;
            }
        }
        return -1;
    }
    std::vector<unsigned> takeHeard() { return std::exchange(heardNow_, {}); }

    // Ids that framesUntilHeard() has already drained from the journal, kept here because heard()
    // would no longer return them.
    std::vector<unsigned> heardNow_;
};

TEST_F(TurnPacing, AnEmptyQueueStillAdvancesTheSchedulerAndLeavesThePanelAsItIs) {
    std::chrono::milliseconds ticked{0};
    // An interval of zero makes the probe run in each frame, so the frames' lengths add up: 16 +
    // 17 + 0 + 33 = 66 ms.
    scheduler().schedule(
        "probe", [&](std::chrono::milliseconds elapsed) { ticked += elapsed; }, 0ms,
        engine::core::Scheduler::Forever);
    EXPECT_FALSE(panel->isVisible()) << "entering hides the panel";
    frame(16);
    frame(17);
    frame(0);
    frame(33);
    EXPECT_EQ(ticked, 66ms);
    EXPECT_FALSE(panel->isVisible());
    // The probe refers to the local counter, so it must be gone before the test returns.
    scheduler().unschedule("probe");
}

TEST_F(TurnPacing, EventsUpToAHeldOneGoOutAtOnceAndTheTurnWaitsTheWaitingTime) {
    ASSERT_EQ(panel->getWaitingDuration(), 400ms);
    push({3, 6, 2});
    frame(16);
    EXPECT_EQ(heard(), (std::vector<unsigned>{3, 6}));
    EXPECT_TRUE(panel->isVisible()) << "a pending event shows the panel";
    frame(16);
    EXPECT_TRUE(heard().empty()) << "the countdown starts in the second frame";
    // 25 frames of 16 ms are exactly the 400 ms of waiting; the two frames before them add nothing
    // to the countdown.
    EXPECT_EQ(framesUntilHeard(), 25);
    EXPECT_EQ(takeHeard(), std::vector<unsigned>{2});
}

TEST_F(TurnPacing, AFreeLeadWaitsHalfTheWaitingTime) {
    push(1);
    frame(16);
    EXPECT_TRUE(heard().empty());
    // 200 ms at 16 ms a frame: the 13th frame reaches 208.
    EXPECT_EQ(framesUntilHeard(), 13);
}

TEST_F(TurnPacing, AFinishGoesOutAtTheNextFrameWithTheHeldEventsBehindIt) {
    push({5, 5, 1, 3});
    frame(16);
    EXPECT_TRUE(heard().empty());
    // A single millisecond is enough, as a finish at the head has no waiting time. The opening
    // behind it goes out in the same frame, but the play waits for the next one.
    frame(1);
    EXPECT_EQ(heard(), (std::vector<unsigned>{5, 5, 1}));
    frame(16);
    EXPECT_EQ(heard(), std::vector<unsigned>{3});
}

TEST_F(TurnPacing, ACountdownThatRunsOutReleasesEveryHeldEventAtTheHead) {
    push({2, 1, 5, 2, 3, 1});
    // The first frame is as long as the whole wait and still releases nothing, because a countdown
    // does not count the frame that starts it.
    frame(400);
    EXPECT_TRUE(heard().empty());
    frame(400);
    // The release stops at the play, the first event that is not held; the play follows a frame
    // later, and the last opening is then held anew.
    EXPECT_EQ(heard(), (std::vector<unsigned>{2, 1, 5, 2}));
    frame(16);
    EXPECT_EQ(heard(), std::vector<unsigned>{3});
}

TEST_F(TurnPacing, AWaitingTimeUnderTwoMillisecondsNeverStallsTheGame) {
    // 0.4 s x 0.001 is 0 ms; x 0.004 is 1 ms, half of which is 0.
    for (const float speed : {0.001f, 0.004f}) {
        SCOPED_TRACE(speed);
        // Reusing one key replaces the previous speed; under separate keys the two factors would
        // multiply.
        panel->setSpeedMultiplier("test", speed);
        for (const unsigned kind : {1u, 2u}) {
            push(kind);
            frame(16);
            EXPECT_TRUE(heard().empty());
            frame(16);
            EXPECT_EQ(heard(), std::vector<unsigned>{kind});
        }
    }
}

TEST_F(TurnPacing, TheRealControllersTurnsArePacedFrameByFrame) {
    manager().setController(
        std::make_unique<thirteen::ThirteenController>(thirteen::PointMode::CountCard));
    controller().demoGame(gametest::playableHands(5));
    controller().resume();
    frame(16);
    EXPECT_EQ(heard(), std::vector<unsigned>{0}) << "the deal, then the lead is held";
    frame(16);
    EXPECT_EQ(framesUntilHeard(), 13);
    EXPECT_EQ(takeHeard(), std::vector<unsigned>{1});

    // The seat to move leads; its play goes out at once, the next turn waits.
    auto& mover = *seats[state().getNextPlayerIndex()];
    // Who leads depends on the deal, so the seat is looked up in the state and plays its first
    // legal move.
    mover.play(mover.getPossibleMoves().front().getCollection());
    frame(16);
    EXPECT_EQ(heard(), std::vector<unsigned>{3});
    frame(16);
    EXPECT_EQ(framesUntilHeard(), 25);
    EXPECT_EQ(takeHeard(), std::vector<unsigned>{2});
}

TEST_F(TurnPacing, LeavingTheSceneStopsThePacing) {
    EXPECT_TRUE(panel->isRegistered());
    push(3);
    // The fixture's reference keeps the panel alive while it is off the scene, and the play stays
    // queued until the panel is added back.
    panel->removeFromParent();
    EXPECT_FALSE(panel->isRegistered());
    frame(16);
    EXPECT_TRUE(heard().empty());
    scene->addChild(panel.get());
    frame(16);
    EXPECT_EQ(heard(), std::vector<unsigned>{3});
}

struct Timing {
    // A list of pairs rather than a map, since the order matters and one case sets the same key
    // twice.
    std::vector<std::pair<std::string, float>> multipliers;
    unsigned int difficulty;
    // Both expected durations are in milliseconds.
    long long waiting;
    long long thinking;
};

// GoogleTest finds this by argument lookup, so it must stay in Timing's namespace; it names the
// failing case readably.
void PrintTo(const Timing& timing, std::ostream* out) {
    for (const auto& [key, value] : timing.multipliers) {
        *out << key << "=" << value << " ";
    }
    *out << "difficulty " << timing.difficulty;
}

class ComputationTime : public PacedTable, public testing::WithParamInterface<Timing> {};

TEST_P(ComputationTime, FollowsSpeedFastForwardAndDifficulty) {
    const Timing& timing = GetParam();
    values.put(kartoval::data::Difficulty, std::to_string(timing.difficulty));
    stage::LogCapture log;
    // The stored difficulty has changed since the table opened, and cases without multipliers have
    // no later call that would apply it. The log capture must already exist, since an unknown
    // difficulty is logged here.
    panel->updateComputationTime();
    for (const auto& [key, value] : timing.multipliers) {
        panel->setSpeedMultiplier(key, value);
    }
    EXPECT_EQ(panel->getWaitingDuration().count(), timing.waiting);
    for (const auto& seat : seats) {
        EXPECT_EQ(seat->getWaitingDuration().count(), timing.waiting);
        EXPECT_EQ(seat->getThinkingDuration().count(), timing.thinking);
    }
    const bool known = timing.difficulty >= 1 && timing.difficulty <= 5;
    EXPECT_EQ(log.contains("function:updateComputationTime"), not known);
}

std::vector<Timing> timings() {
    const std::vector<std::pair<std::string, float>> none;
    const std::vector<std::pair<std::string, float>> fast{{"fast_forward", 0.3f}};
    const std::vector<std::pair<std::string, float>> fastest{{"control_panel", 0.025f},
                                                             {"fast_forward", 0.3f}};
    std::vector<Timing> cases;
    // Thinking times for difficulties 1 to 5 at normal speed; the next row is the same times 0.3,
    // cut to whole milliseconds, so 24 gives 7.2 and then 7.
    const long long plain[] = {24, 50, 100, 200, 400};
    const long long forward[] = {7, 15, 30, 60, 120};
    for (unsigned int difficulty = 1; difficulty <= 5; ++difficulty) {
        cases.push_back({none, difficulty, 400, plain[difficulty - 1]});
        cases.push_back({fast, difficulty, 120, forward[difficulty - 1]});
    }
    // Multipliers under different keys combine: 0.025 x 0.3 = 0.0075, so 400 ms of waiting becomes
    // 3, and 24 ms of thinking becomes 0.18, cut to 0.
    cases.push_back({fastest, 1, 3, 0});
    cases.push_back({fastest, 5, 3, 3});
    cases.push_back({{{"control_panel", 0.25f}}, 5, 100, 100});
    cases.push_back({{{"control_panel", 0.5f}}, 4, 200, 100});
    // An unknown difficulty thinks as long as it waits.
    cases.push_back({none, 0, 400, 400});
    cases.push_back({none, 6, 400, 400});
    cases.push_back({fast, 0, 120, 120});
    // Fast play ends with the deal: 1.0 removes the key.
    cases.push_back({{{"fast_forward", 0.3f}, {"fast_forward", 1.0f}}, 2, 400, 50});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ComputationTime, testing::ValuesIn(timings()));

TEST_F(TurnPacing, SeatsAddedAfterTheLastComputationKeepTheirDurations) {
    panel->setSpeedMultiplier(ControlPanel::FastForwardKey, 0.3f);
    stage::RefPtr<gametest::TestSeat> late =
        gametest::TestSeat::create(0, thirteen::PointMode::CountCard);
    panel->addPlayer(late.get());
    EXPECT_EQ(late->getWaitingDuration(), 0ms);
    // Any change of speed recomputes the durations of the seats the panel knows by then, including
    // the late one; the 100 ms of thinking come from the fixture's difficulty 3.
    panel->setSpeedMultiplier(ControlPanel::FastForwardKey, 1.0f);
    EXPECT_EQ(late->getWaitingDuration(), 400ms);
    EXPECT_EQ(late->getThinkingDuration(), 100ms);
}

TEST_F(TurnPacing, ANewPanelStartsUnboundWithFourFirstProfiles) {
    // This panel is never added to the scene, which is why it stays unregistered and unbound,
    // unlike the fixture's panel checked at the end.
    stage::RefPtr<ControlPanel> fresh = ControlPanel::create(thirteen::PointMode::Score);
    EXPECT_EQ(fresh->getPointMode(), thirteen::PointMode::Score);
    EXPECT_FALSE(fresh->isUserBound());
    EXPECT_FALSE(fresh->isRegistered());
    ASSERT_EQ(fresh->getProfiles().size(), 4u);
    for (const auto& profile : fresh->getProfiles()) {
        EXPECT_EQ(profile.getName(), "Brad");
    }
    EXPECT_TRUE(panel->isUserBound()) << "entering binds the user's seat";
    EXPECT_EQ(panel->getBottomPlayer(), seats[0].get());
}

} // namespace
