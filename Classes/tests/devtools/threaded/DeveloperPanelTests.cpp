// The control panel's developer buttons on the real table: the buttons of
// its scene file, their enabling over paused and running games and the
// controller's history, and what each handler does, with the computer seats
// thinking on the controller's threads. Buttons are pressed through their
// click listeners (the panel itself stays hidden, so no finger reaches it).
// Also the state editor drawn over the table.

#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "engine/core/Description.hpp"
#include "engine/thirteen/StateEvents.hpp"
#include "gui/core/EventDispatcher.hpp"
#include "gui/core/StateListenerList.hpp"
#include "interfaces/debug-scene/EditorDialog.h"
#include "interfaces/debug-scene/PlayerInfo.h"
#include "interfaces/game-scene/nodes/AiPlayer.h"
#include "stage/render/Image.h"
#include "stage/ui/Text.h"
#include "table/GameTableFixture.h"

#include <filesystem>
#include <string>

namespace {

using engine::thirteen::PointMode;
using kartoval::CardPlayer;
using kartoval::ControlPanel;
using kartoval::GameScene;
using stage::ui::Button;

engine::core::EventDispatcher& dispatcher() {
    return *engine::core::ControllerManager::getInstance().getEventDispatcher();
}

void press(Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->getClickListener());
    button->getClickListener()(button);
}

class DeveloperPanel : public tabletest::GameTableTest {
protected:
    void SetUp() override {
        GameTableTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        table = open(true, PointMode::CountCard);
        ASSERT_NE(table, nullptr);
        panel = table->getControlPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(stepUntil([this] { return dealt(); })) << "the deal did not end";
        // A dealt hand that wins at once ends the game before anyone plays;
        // the tests want a game to play.
        for (int deal = 0; deal < 10 && controller()->getCurrentState().isOver(); ++deal) {
            ASSERT_TRUE(stepUntil([] { return !dispatcher().getNextEvent(); }));
            panel->restart();
            ASSERT_TRUE(stepUntil([this] { return dealt(); }));
        }
        ASSERT_FALSE(controller()->getCurrentState().isOver());
    }

    // The deal is over and the game runs.
    bool dealt() const { return !panel->isDealing() && controller() && !controller()->isPaused(); }
    const ControlPanel::DeveloperButtons& buttons() const { return panel->getDeveloperButtons(); }
    static bool busy() { return controller()->isThinking() || controller()->isWaiting(); }
    // No search runs, no computed move waits and no event is queued.
    static bool settled() { return !busy() && !dispatcher().getNextEvent(); }

    // The enabling and titles as the controller and the seats say now.
    void expectButtonsFollowTheGame(const std::string& when) const {
        const auto* game = controller();
        const bool paused = game->isPaused();
        const bool byHand = paused && !busy();
        EXPECT_EQ(buttons().bind->isEnabled(), paused) << when;
        EXPECT_EQ(buttons().edit->isEnabled(), paused) << when;
        EXPECT_EQ(buttons().undo->isEnabled(), byHand && game->canUndo()) << when;
        EXPECT_EQ(buttons().redo->isEnabled(), byHand && game->canRedo()) << when;
        EXPECT_EQ(buttons().step->isEnabled(), byHand && game->canStep()) << when;
        EXPECT_EQ(buttons().control->getTitleText(), paused ? "Resume" : "Pause") << when;
        EXPECT_EQ(buttons().bind->getTitleText(),
                  panel->getPlayers()[0]->isRegistered() ? "Bind" : "Unbind")
            << when;
    }

    // Pauses and waits until a move in flight has landed.
    void pauseAndSettle() {
        if (!controller()->isPaused()) {
            press(buttons().control);
        }
        ASSERT_TRUE(controller()->isPaused());
        ASSERT_TRUE(stepUntil([] { return settled(); }));
        frame();
    }

    // Hands seat 0 to the computer and lets the four computer seats play
    // until the history holds `moves` moves or the game is over.
    void computersPlay(int moves) {
        if (!panel->getPlayers()[0]->isRegistered()) {
            pauseAndSettle();
            press(buttons().bind);
        }
        if (controller()->isPaused()) {
            press(buttons().control);
        }
        int played = 0;
        engine::core::StateListenerList counter;
        counter.addListener<engine::thirteen::PlayListener>(
            [&played](unsigned, const engine::core::CardCollection&,
                      const engine::core::CardCollection&,
                      const engine::core::CardCollection&) { ++played; },
            -1000);
        counter.addListener<engine::thirteen::PassListener>(
            [&played](unsigned, const engine::core::CardCollection&) { ++played; }, -1000);
        ASSERT_TRUE(stepUntil(
            [&] { return played >= moves || controller()->getCurrentState().isOver(); }, 100000));
    }

    // Hands seat 0 to the computer and lets the four computer seats play
    // until the game is over.
    void computerPlaysToTheEnd() {
        if (!panel->getPlayers()[0]->isRegistered()) {
            pauseAndSettle();
            press(buttons().bind);
        }
        if (controller()->isPaused()) {
            press(buttons().control);
        }
        ASSERT_TRUE(stepUntil(
            [] { return controller()->getCurrentState().isOver() && !dispatcher().getNextEvent(); },
            100000));
        frame();
    }

    GameScene* table = nullptr;
    ControlPanel* panel = nullptr;
};

TEST_F(DeveloperPanel, TheSceneFileBindsEveryButtonAndHidesBothPanels) {
    const auto& all = buttons();
    for (Button* button : {all.bind, all.edit, all.debug, all.undo, all.control, all.redo, all.step,
                           all.display, all.emo}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->getClickListener());
    }
    // One button per speed, each its own.
    for (unsigned speed = 0; speed < ControlPanel::SpeedCount; ++speed) {
        ASSERT_NE(all.speeds[speed], nullptr) << speed;
        for (unsigned other = 0; other < speed; ++other) {
            EXPECT_NE(all.speeds[speed], all.speeds[other]);
        }
    }
    ASSERT_NE(panel->getPanel(), nullptr);
    ASSERT_NE(panel->getSubpanel(), nullptr);
    EXPECT_FALSE(panel->getPanel()->isVisible());
    EXPECT_FALSE(panel->getSubpanel()->isVisible());
    EXPECT_TRUE(panel->isUserBound());
}

// Running, the history buttons and bind and edit are off, whatever the
// history holds; paused they follow it, but never while a search runs or a
// computed move waits.
TEST_F(DeveloperPanel, EnablingFollowsPausedRunningAndTheHistory) {
    computerPlaysToTheEnd(); // a game with a long history, then a new deal
    panel->restart();
    ASSERT_TRUE(stepUntil([this] { return dealt(); }));
    for (int round = 0; round < 6 && !controller()->getCurrentState().isOver(); ++round) {
        // Running, until a computed move is in flight.
        for (int i = 0; i < 2000 && !busy(); ++i) {
            frame();
            expectButtonsFollowTheGame("running, frame " + std::to_string(i));
            EXPECT_FALSE(buttons().undo->isEnabled());
            EXPECT_FALSE(buttons().step->isEnabled());
        }
        ASSERT_TRUE(busy());
        press(buttons().control);
        expectButtonsFollowTheGame("paused with a move in flight");
        while (busy()) {
            EXPECT_FALSE(buttons().undo->isEnabled());
            EXPECT_FALSE(buttons().redo->isEnabled());
            EXPECT_FALSE(buttons().step->isEnabled());
            frame();
        }
        frame();
        expectButtonsFollowTheGame("paused and settled");
        EXPECT_TRUE(buttons().undo->isEnabled()) << "a game under way can be undone";
        press(buttons().control);
    }
}

TEST_F(DeveloperPanel, UndoRedoAndStepActOnlyWhilePausedAndSettled) {
    computersPlay(4);
    ASSERT_FALSE(controller()->getCurrentState().isOver());
    // Running: the handlers leave the history alone.
    ASSERT_TRUE(controller()->canUndo());
    const bool computerOnSeat0 = panel->getPlayers()[0]->isRegistered();
    press(buttons().undo);
    press(buttons().step);
    press(buttons().bind);
    press(buttons().edit);
    EXPECT_FALSE(controller()->isPaused());
    EXPECT_FALSE(controller()->canRedo());
    EXPECT_EQ(panel->getPlayers()[0]->isRegistered(), computerOnSeat0);
    EXPECT_EQ(ux::dialog::DialogManager::getInstance().getCurrentTree()->getLevel(), 0u);

    pauseAndSettle();
    ASSERT_TRUE(controller()->canUndo());
    const auto before = controller()->getCurrentState().save();
    press(buttons().undo);
    EXPECT_NE(controller()->getCurrentState().save(), before);
    EXPECT_TRUE(controller()->canRedo());
    // The stored game follows the history.
    const kartoval::GameData* stored = store_->getLastSavedGame(PointMode::CountCard);
    ASSERT_TRUE(stored && stored->getThirteenState());
    EXPECT_EQ(stored->getThirteenState()->save(), controller()->getCurrentState().save());
    expectButtonsFollowTheGame("after undo");
    ASSERT_TRUE(stepUntil([] { return settled(); }));
    press(buttons().redo);
    EXPECT_EQ(controller()->getCurrentState().save(), before);
    expectButtonsFollowTheGame("after redo");
    ASSERT_TRUE(stepUntil([] { return settled(); }));

    // A step plays one move and stays paused; pressed again while that
    // move is in flight, nothing more happens.
    if (controller()->canStep() && !controller()->getCurrentState().isOver()) {
        const auto beforeStep = controller()->getCurrentState().save();
        press(buttons().step);
        bool pressedWhileBusy = false;
        ASSERT_TRUE(stepUntil([&] {
            if (busy() && !pressedWhileBusy) {
                EXPECT_FALSE(buttons().step->isEnabled());
                press(buttons().step);
                press(buttons().undo);
                pressedWhileBusy = true;
            }
            return controller()->getCurrentState().save() != beforeStep;
        }));
        EXPECT_TRUE(controller()->isPaused());
        ASSERT_TRUE(stepUntil([] { return settled(); }));
        EXPECT_FALSE(controller()->isThinking());
        EXPECT_TRUE(controller()->canUndo());
    }
}

TEST_F(DeveloperPanel, BindHandsSeatZeroToTheComputerForThisAndTheNextDeal) {
    CardPlayer* bottom = panel->getPlayers()[0];
    EXPECT_FALSE(bottom->isRegistered()) << "the user plays seat 0";
    EXPECT_EQ(buttons().bind->getTitleText(), "Unbind");
    pauseAndSettle();
    press(buttons().bind);
    EXPECT_TRUE(bottom->isRegistered());
    EXPECT_FALSE(panel->getUser()->isRegistered());
    EXPECT_FALSE(panel->isUserBound());
    EXPECT_EQ(buttons().bind->getTitleText(), "Bind");
    computerPlaysToTheEnd();
    panel->restart();
    ASSERT_TRUE(stepUntil([this] { return dealt(); }));
    EXPECT_TRUE(bottom->isRegistered()) << "the next deal keeps the computer on seat 0";
    EXPECT_FALSE(panel->getUser()->isRegistered());
    // Bound again, the user takes the seat back at once.
    pauseAndSettle();
    press(buttons().bind);
    EXPECT_FALSE(bottom->isRegistered());
    EXPECT_TRUE(panel->getUser()->isRegistered());
    EXPECT_TRUE(panel->isUserBound());
    EXPECT_EQ(buttons().bind->getTitleText(), "Unbind");
}

// The user plays seat 0 to the end (its moves sent through its seat
// adapter); at the end seat 0 goes back to the bottom node. An undo takes
// the game back before the end: the user's node plays seat 0 again and its
// hand takes touches.
TEST_F(DeveloperPanel, AfterAnUndoFromGameOverTheUsersHandTakesTouches) {
    kartoval::UserPlayer* user = table->getUserPlayer();
    ASSERT_NE(user, nullptr);
    ASSERT_TRUE(stepUntil(
        [&] {
            const auto& state = controller()->getCurrentState();
            if (state.isOver()) {
                return !dispatcher().getNextEvent();
            }
            if (state.getNextPlayerIndex() == 0 && user->isRegistered() && settled()) {
                const auto moves = user->getLegalMoves();
                if (!moves.empty()) {
                    controller()->applyAction(moves.front());
                }
            }
            return false;
        },
        100000));
    for (int i = 0; i < 10; ++i) {
        frame();
    }
    ASSERT_TRUE(controller()->isPaused()) << "game over pauses";
    EXPECT_FALSE(user->isRegistered()) << "seat 0 finished: the bottom node has it";
    EXPECT_FALSE(user->isVisible());
    ASSERT_TRUE(buttons().undo->isEnabled());
    press(buttons().undo);
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    ASSERT_FALSE(controller()->getCurrentState().isOver());
    EXPECT_TRUE(user->isRegistered());
    EXPECT_TRUE(user->isVisible());
    EXPECT_FALSE(panel->getPlayers()[0]->isRegistered());
    EXPECT_TRUE(user->isTouchEnabled());
    EXPECT_EQ(buttons().bind->getTitleText(), "Unbind");
}

TEST_F(DeveloperPanel, FourSpeedButtonsSetFourWaitingTimes) {
    const long long expected[] = {10, 100, 200, 400};
    // Without the table's fast forward (still on after a dealt hand that
    // won at once, until the next deal's first event).
    panel->setSpeedMultiplier(ControlPanel::FastForwardKey, 1.0f);
    for (unsigned speed = 0; speed < ControlPanel::SpeedCount; ++speed) {
        press(buttons().speeds[speed]);
        EXPECT_EQ(panel->getSpeed(), speed);
        EXPECT_EQ(panel->getWaitingDuration().count(), expected[speed]) << "speed " << speed;
        for (CardPlayer* player : panel->getPlayers()) {
            EXPECT_EQ(player->getWaitingDuration().count(), expected[speed]);
            EXPECT_LE(player->getThinkingDuration(), player->getWaitingDuration());
        }
    }
    // Speed 0 with the game's fast forward: the multipliers compound.
    press(buttons().speeds[0]);
    panel->setSpeedMultiplier(ControlPanel::FastForwardKey, 0.3f);
    EXPECT_EQ(panel->getWaitingDuration().count(), 3);
    panel->onSpeedButtonPressed(7); // only the low two bits count
    EXPECT_EQ(panel->getSpeed(), 3u);
    EXPECT_EQ(panel->getWaitingDuration().count(), 120);
}

TEST_F(DeveloperPanel, DebugDisplayAndEmotionButtons) {
    EXPECT_EQ(buttons().debug->getTitleText(), ControlPanel::EnableDebugTitle);
    press(buttons().debug);
    EXPECT_EQ(buttons().debug->getTitleText(), ControlPanel::DisableDebugTitle);
    press(buttons().debug);
    EXPECT_EQ(buttons().debug->getTitleText(), ControlPanel::EnableDebugTitle);
    buttons().debug->setTitleText("something else");
    press(buttons().debug);
    EXPECT_EQ(buttons().debug->getTitleText(), ControlPanel::EnableDebugTitle);

    EXPECT_EQ(buttons().display->getTitleText(), "Show");
    press(buttons().display);
    EXPECT_TRUE(panel->getSubpanel()->isVisible());
    EXPECT_EQ(buttons().display->getTitleText(), "Hide");
    press(buttons().display);
    EXPECT_FALSE(panel->getSubpanel()->isVisible());
    EXPECT_EQ(buttons().display->getTitleText(), "Show");

    std::vector<size_t> before;
    std::vector<stage::Node*> containers = {panel->getUser()->getEmotionContainer()};
    for (CardPlayer* player : panel->getPlayers()) {
        if (player->getPlayerIndex() != 0) {
            containers.push_back(player->getEmotionContainer());
        }
    }
    for (stage::Node* container : containers) {
        ASSERT_NE(container, nullptr);
        before.push_back(container->getChildren().size());
    }
    press(buttons().emo);
    for (size_t i = 0; i < containers.size(); ++i) {
        EXPECT_EQ(containers[i]->getChildren().size(), before[i] + 1) << "container " << i;
    }
    for (int i = 0; i < 90; ++i) {
        frame();
    }
    for (size_t i = 0; i < containers.size(); ++i) {
        EXPECT_LE(containers[i]->getChildren().size(), before[i]) << "gone after 1 s";
    }
}

// The computer seats' hands in words appear with the debug display, as they
// are when it is switched on and move by move after; while it is off they
// are not kept up (an outlined picture at every card dealt and every move).
TEST_F(DeveloperPanel, TheDebugDisplayShowsEachComputerHandAsItIsNow) {
    const auto expectHandsShown = [this](bool shown, const std::string& when) {
        int seats = 0;
        for (CardPlayer* player : panel->getPlayers()) {
            auto* seat = dynamic_cast<kartoval::AiPlayer*>(player);
            // Seat 0 is the user's (a computer's only when bound).
            if (!seat || seat->getPlayerIndex() == 0) {
                continue;
            }
            ++seats;
            stage::ui::Text* info = seat->getInfoLabel();
            ASSERT_NE(info, nullptr);
            const std::string hand = engine::getDescription(
                controller()->getCurrentState().getCollection(seat->getPlayerIndex()));
            EXPECT_EQ(info->isVisible(), shown) << when;
            EXPECT_EQ(info->getString() == hand, shown)
                << when << ", seat " << seat->getPlayerIndex();
        }
        EXPECT_EQ(seats, 3) << when;
    };
    pauseAndSettle();
    expectHandsShown(false, "dealt, the display off");
    press(buttons().debug);
    expectHandsShown(true, "the display switched on");
    computersPlay(3);
    pauseAndSettle();
    expectHandsShown(true, "after three moves");
}

// The editor opened from the paused table shows the current hands, says
// that its moves are not applied, and on closing leaves the game as it was,
// redrawn by a refresh. Drawn for people to look at.
TEST_F(DeveloperPanel, TheEditorOverTheTable) {
    for (int i = 0; i < 300; ++i) {
        frame();
    }
    pauseAndSettle();
    EXPECT_TRUE(buttons().edit->isEnabled());
    const auto state = controller()->getCurrentState().save();
    press(buttons().edit);
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
    ASSERT_NE(tree, nullptr);
    auto* editor = dynamic_cast<kartoval::EditorDialog*>(tree->getTopDialog());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->getState(), nullptr);
    EXPECT_EQ(editor->getState()->save(), state);
    for (unsigned seat = 0; seat < 4; ++seat) {
        EXPECT_EQ(editor->getPlayerInfo(seat)->getCollection(),
                  controller()->getCurrentState().getCollection(seat));
    }
    // Two cards of seat 1 lifted, as a developer would before moving them.
    auto* seat1 = editor->getPlayerInfo(1)->getCardSpriteCollection();
    ASSERT_GE(seat1->getCardSprites().size(), 2u);
    seat1->setCardSelected(seat1->getCardSprites()[0], true);
    seat1->setCardSelected(seat1->getCardSprites()[1], true);
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    const auto picture = stage_->draw();
    ASSERT_TRUE(picture);
    const auto folder = std::filesystem::path(THIRTEEN_SNAPSHOT_DIR) / "devtools";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(picture->saveToFile((folder / "editor-dialog.png").string()));
    // The title's line is drawn, in light letters on the dark frame.
    stage::Node* title = editor->getChildByName("title");
    ASSERT_NE(title, nullptr);
    const stage::Vec2 low = title->convertToWorldSpace({0, 0});
    const stage::Size size = title->getContentSize();
    ASSERT_GT(size.width, 200) << "the line saying the moves are not applied";
    const stage::Color4B mean = resourcetest::meanIn(*picture, stage_->contentScale(),
                                                     {low.x, low.y, size.width, size.height});
    const stage::Color4B frameColour =
        resourcetest::meanIn(*picture, stage_->contentScale(), {low.x, low.y - 14, size.width, 6});
    EXPECT_GT(mean.r + mean.g + mean.b, frameColour.r + frameColour.g + frameColour.b + 60);
    // The two selected cards stand out of seat 1's row.
    EXPECT_GT(seat1->getCardSprites()[0]->getPosition().y,
              seat1->getCardSprites()[2]->getPosition().y);
    EXPECT_GT(seat1->getCardSprites()[1]->getPosition().y,
              seat1->getCardSprites()[2]->getPosition().y);

    editor->getPlayerInfo(1)->onRemoveButtonPressed();
    EXPECT_TRUE(editor->getHands().isComplete());
    std::vector<unsigned> heard;
    engine::core::StateListenerList journal;
    journal.addListener<engine::thirteen::RefreshListener>(
        [&heard](const engine::thirteen::State&) { heard.push_back(8); }, -1000);
    editor->onBackButtonPressed();
    ASSERT_TRUE(stepUntil([&] { return !heard.empty(); }, 200));
    EXPECT_EQ(controller()->getCurrentState().save(), state) << "the edits are not applied";
    EXPECT_EQ(tree->getLevel(), 0u);
}

} // namespace
