/*
 * Tests who owns the active controller and the seat slots of the single, process-wide controller
 * manager, and what happens when they are replaced, cleared or misused. Probe controllers write
 * down, from their destructors, which controller the manager reports at that moment, which makes
 * the order of replacement visible. Since the manager outlives each test, the tests must leave it
 * without a controller and with the used slots empty.
 */
#include "gui/core/ControllerManager.hpp"

#include "enginetest/StandInController.hpp"
#include "gui/core/ControllerListenerProtocol.hpp"
#include "gui/core/ControllerProtocol.hpp"
#include "gui/thirteen/CardPlayerProtocol.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using engine::core::ControllerManager;
using engine::core::ControllerProtocol;

// A controller that only reports what the manager holds when it is destroyed.
class ProbeController : public enginetest::StandInController {
public:
    // The vector is borrowed and written to by the destructor, so it must outlive the probe. The
    // tests reset the manager before their local vector goes out of scope.
    explicit ProbeController(std::vector<ControllerProtocol const*>* activeAtDestruction)
        : activeAtDestruction_(activeAtDestruction) {}
    ~ProbeController() override {
        // Stores only the address, for comparison; the controller behind it may be gone when the
        // test reads the entry.
        activeAtDestruction_->push_back(ControllerManager::getInstance().getController().get());
    }

private:
    std::vector<ControllerProtocol const*>* activeAtDestruction_;
};

TEST(ControllerManager, ReplacingInstallsTheNewControllerBeforeTheOldOneGoes) {
    auto& manager = ControllerManager::getInstance();
    EXPECT_EQ(manager.getController(), nullptr);
    std::vector<ControllerProtocol const*> active;
    manager.setController(std::make_unique<ProbeController>(&active));
    auto second = std::make_unique<ProbeController>(&active);
    // Taken before the move, which leaves the unique_ptr empty.
    auto const* secondAddress = second.get();
    manager.setController(std::move(second));
    // One entry, written by the first probe as it was destroyed: the manager already reported the
    // second one.
    EXPECT_EQ(active, (std::vector<ControllerProtocol const*>{secondAddress}));
    EXPECT_EQ(manager.getController().get(), secondAddress);
    manager.resetController();
    // The second reset finds nothing to destroy, so the list below ends with a single nullptr
    // entry, from the second probe. That entry also shows that the manager is already empty while
    // its last controller is being destroyed.
    manager.resetController();
    EXPECT_EQ(manager.getController(), nullptr);
    EXPECT_EQ(active, (std::vector<ControllerProtocol const*>{secondAddress, nullptr}));
    EXPECT_EQ(engine::core::ControllerListenerProtocol().getControllerManager().getController(),
              nullptr);
}

// A scene that leaves after a newer table was opened must not take the
// newer table's controller with it.
TEST(ControllerManager, ResetsTheControllerOnlyIfItIsStillTheOneExpected) {
    auto& manager = ControllerManager::getInstance();
    std::vector<ControllerProtocol const*> active;
    manager.setController(std::make_unique<ProbeController>(&active));
    // After the next setController this address belongs to a destroyed object and serves only as a
    // value to compare with.
    auto const* older = manager.getController().get();
    manager.setController(std::make_unique<ProbeController>(&active));
    auto const* newer = manager.getController().get();
    EXPECT_FALSE(manager.resetController(older));
    EXPECT_EQ(manager.getController().get(), newer);
    EXPECT_TRUE(manager.resetController(newer));
    EXPECT_EQ(manager.getController(), nullptr);
    // The manager is empty by now, so an address that matched a moment ago no longer does.
    EXPECT_FALSE(manager.resetController(newer));
}

// The least a player needs to be put into a slot; its callbacks do nothing.
class Seat : public engine::thirteen::CardPlayerProtocol {
public:
    void onDealingCardStarted() override {}
    void onDealingCardFinished() override {}
    void onCardDealt(engine::SizeType, engine::core::Card const&) override {}
    engine::core::Transformation getCardTransformation(engine::core::Card const&) const override {
        return {0, 1, 0, 0};
    }
};

TEST(ControllerManager, SeatSlotsHoldOnePlayerEachUntilThatPlayerClearsIt) {
    auto& manager = ControllerManager::getInstance();
    Seat p;
    Seat q;
    manager.setPlayer(2, &p);
    EXPECT_EQ(manager.getPlayer(2), &p);
    // The slot must be emptied by the player that holds it before another can take it; the death
    // test below shows both rules. The last reset also keeps the manager from holding a pointer to
    // a local object after the test.
    manager.resetPlayer(2, &p);
    manager.setPlayer(2, &q);
    EXPECT_EQ(manager.getPlayer(2), &q);
    manager.resetPlayer(2, &q);
    // An index outside the slots is reported by an exception, unlike the misuse of a valid slot,
    // which aborts.
    EXPECT_THROW((void)manager.getPlayer(4), std::out_of_range);
    EXPECT_THROW(manager.setPlayer(4, &p), std::out_of_range);
}

TEST(ControllerManagerDeathTest, MisusedSeatSlotsAbort) {
    auto& manager = ControllerManager::getInstance();
    Seat p;
    Seat q;
    // EXPECT_DEATH runs its statement in a child process, so slot 1 stays empty in this one and
    // each block can fill it anew. The text is a regular expression matched against the assertion
    // message, hence the escaped parentheses.
    EXPECT_DEATH((void)manager.getPlayer(1), "players_.at\\(playerIndex\\) != nullptr");
    EXPECT_DEATH(
        {
            manager.setPlayer(1, &p);
            manager.setPlayer(1, &q);
        },
        "players_.at\\(playerIndex\\) == nullptr");
    EXPECT_DEATH(
        {
            manager.setPlayer(1, &p);
            manager.resetPlayer(1, &q);
        },
        "players_.at\\(playerIndex\\) == player");
}

} // namespace
