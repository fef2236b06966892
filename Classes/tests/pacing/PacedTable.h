#pragma once

// A table without a screen, driven as the game drives it: a running scene
// holding the control panel and four recorded seats, the real Thirteen
// controller in the controller manager, and stored values in memory. Frames
// run on the director's virtual clock; a journal lists the state events the
// views heard, in order.

#include "StageFixture.h"
#include "adapter/SeatFixture.h"
#include "components/DataIds.h"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/ControllerManager.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/Scheduler.hpp"
#include "gui/core/StateListenerList.hpp"
#include "gui/thirteen/ThirteenController.hpp"
#include "interfaces/game-scene/ControlPanel.h"

#include <memory>
#include <vector>

namespace gametest {

class PacedTable : public stagetest::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        values.put(kartoval::data::Difficulty, "3");
        scene = runScene();
        openTable();
    }

    void TearDown() override {
        closeTable();
        scene = nullptr;
        StageTest::TearDown();
    }

    // A new controller, panel and seats, as the table scene sets them up.
    void openTable() {
        manager().setController(std::make_unique<engine::thirteen::ThirteenController>(
            engine::thirteen::PointMode::CountCard));
        panel = kartoval::ControlPanel::create(engine::thirteen::PointMode::CountCard);
        seats.clear();
        for (unsigned int index = 0; index < 4; ++index) {
            seats.emplace_back(TestSeat::create(index, engine::thirteen::PointMode::CountCard));
            panel->addPlayer(seats.back().get());
            scene->addChild(seats.back().get());
            seats.back()->registerEvents();
        }
        scene->addChild(panel.get());
        listen();
    }

    // What leaving the table does: the views go, the controller is removed
    // and the queue cleared.
    void closeTable() {
        journal_.clear();
        for (auto& seat : seats) {
            seat->removeFromParent();
        }
        seats.clear();
        if (panel != nullptr) {
            panel->removeFromParent();
            panel = nullptr;
        }
        manager().resetController();
        dispatcher().clearEvents({});
    }

    using Controllers = test::ControllerTable;
    static engine::core::ControllerManager& manager() { return Controllers::manager(); }
    static engine::core::EventDispatcher& dispatcher() { return Controllers::dispatcher(); }
    static engine::core::Scheduler& scheduler() { return Controllers::scheduler(); }
    static engine::thirteen::ThirteenController& controller() {
        return static_cast<engine::thirteen::ThirteenController&>(*manager().getController());
    }
    static const engine::thirteen::State& state() { return controller().getCurrentState(); }

    // One frame of `ms` milliseconds on the virtual clock.
    static void frame(int ms = 16) { director().runFrame(static_cast<float>(ms) / 1000.0f); }

    // The event ids heard since the last call.
    std::vector<unsigned> heard() { return std::exchange(heard_, {}); }

    MemoryValues values;
    stage::RefPtr<stage::Scene> scene;
    stage::RefPtr<kartoval::ControlPanel> panel;
    std::vector<stage::RefPtr<TestSeat>> seats;

private:
    void listen() {
        using namespace engine::thirteen;
        using engine::core::CardCollection;
        auto record = [this](unsigned id) {
            heard_.push_back(id);
        };
        journal_.addListener<NewGameListener>(
            [record](unsigned, const Array<CardCollection>&) { record(0); }, 0);
        journal_.addListener<RoundOpeningListener>(
            [record](unsigned, const CardCollection&) { record(1); }, 0);
        journal_.addListener<NextTurnListener>(
            [record](unsigned, bool, const CardCollection&, const CardCollection&) { record(2); },
            0);
        journal_.addListener<PlayListener>([record](unsigned, const CardCollection&,
                                                    const CardCollection&,
                                                    const CardCollection&) { record(3); },
                                           0);
        journal_.addListener<PassListener>([record](unsigned, const CardCollection&) { record(4); },
                                           0);
        journal_.addListener<FinishedListener>(
            [record](unsigned, PlayerRanking, InstantWin, const CardCollection&) { record(5); }, 0);
        journal_.addListener<PointsChangedListener>(
            [record](unsigned, float, float, const State&) { record(6); }, 0);
        journal_.addListener<GameOverListener>([record] { record(7); }, 0);
        journal_.addListener<RefreshListener>([record](const State&) { record(8); }, 0);
    }

    std::vector<unsigned> heard_;
    engine::core::StateListenerList journal_;
};

} // namespace gametest
