// The state editor read from its shipped scene file: the panels and the pool
// show a state's hands, the seats' buttons move selected cards without
// doubling or losing one, and the state handed back is the one given.

#include "UXDialogManager.h"
#include "UXDialogTree.h"
#include "engine/thirteen/StateBuilder.hpp"
#include "interfaces/debug-scene/EditorDialog.h"
#include "interfaces/debug-scene/PlayerInfo.h"
#include "interfaces/game-scene/nodes/CardSpriteCollection.h"
#include "stage/ui/Button.h"
#include "table/TableFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::core::CardCollection;
using engine::thirteen::DealSeeds;
using engine::thirteen::PointMode;
using engine::thirteen::State;
using engine::thirteen::StateBuilder;
using kartoval::CardSpriteCollection;
using kartoval::EditorDialog;
using kartoval::EditorHands;
using kartoval::PlayerInfo;

// Both deal seeds take the same number, so a test names its deal with one value.
State dealt(std::uint32_t seed) {
    return StateBuilder(PointMode::CountCard).setDealSeeds(DealSeeds{seed, seed}).build();
}

// Random moves until a seat has finished.
State withAFinishedSeat(std::uint32_t seed) {
    State state = dealt(seed);
    // The seats are checked before each move, so play stops as soon as one has finished. The guard
    // bounds the loop at 400 moves, after which the state is returned as it stands.
    for (int guard = 0; guard < 400; ++guard) {
        for (unsigned seat = 0; seat < 4; ++seat) {
            if (state.isFinished(seat)) {
                return state;
            }
        }
        state.playRandomMove();
    }
    return state;
}

// Selects through the view, as the buttons read the selection from there. Cards the view does not
// show are passed over, and sprites already selected stay so, which lets calls add up.
void select(CardSpriteCollection* view, const CardCollection& cards) {
    for (kartoval::CardSprite* sprite : view->getCardSprites()) {
        if (cards.contain(CardCollection(sprite->getCard()))) {
            view->setCardSelected(sprite, true);
        }
    }
}

// The saved form serves as a comparable snapshot, taken before the edits and again after them.
auto saved(const State& state) {
    return state.save();
}

// Opens a new dialog on the table stage for each test. The tests press buttons by calling their
// handlers directly, then compare the panels and the pool view with the dialog's EditorHands.
class EditorDialogTest : public tabletest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the dialog would be opened on a half-built stage.
        if (HasFatalFailure()) {
            return;
        }
        dialog = EditorDialog::openNode();
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        // Lets go of the dialog while the stage it was opened on still stands.
        dialog = nullptr;
        TableTest::TearDown();
    }

    // What the views show is what the editor's cards hold, and they hold
    // each card once.
    void expectViewsFollowTheCards() const {
        const EditorHands& hands = dialog->getHands();
        EXPECT_TRUE(hands.isComplete());
        for (unsigned seat = 0; seat < EditorDialog::SeatCount; ++seat) {
            EXPECT_EQ(dialog->getPlayerInfo(seat)->getCollection(), hands.getHand(seat))
                << "seat " << seat;
            // The sprites are counted as well, since a collection holds a card at most once and
            // would compare equal even if a card had two sprites.
            EXPECT_EQ(
                dialog->getPlayerInfo(seat)->getCardSpriteCollection()->getCardSprites().size(),
                hands.getHand(seat).getSize());
        }
        EXPECT_EQ(dialog->getFreeCollection()->getCollection(), hands.getPool());
        EXPECT_EQ(dialog->getFreeCollection()->getCardSprites().size(), hands.getPool().getSize());
    }

    // Holds the dialog for the length of the test, as most tests never show it.
    stage::RefPtr<EditorDialog> dialog;
};

TEST_F(EditorDialogTest, TheSceneFileBindsEveryPanelWithItsButtons) {
    for (unsigned seat = 0; seat < EditorDialog::SeatCount; ++seat) {
        PlayerInfo* info = dialog->getPlayerInfo(seat);
        // An ASSERT, since the lines below go through the pointer.
        ASSERT_NE(info, nullptr) << "seat " << seat;
        EXPECT_NE(info->getAddButton(), nullptr);
        EXPECT_NE(info->getRemoveButton(), nullptr);
        ASSERT_NE(info->getCardSpriteCollection(), nullptr);
        EXPECT_TRUE(info->getCardSpriteCollection()->isTouchEnabled());
        EXPECT_EQ(info->getCardSpriteCollection()->getMaxWidth(), 300);
    }
    ASSERT_NE(dialog->getFreeCollection(), nullptr);
    EXPECT_TRUE(dialog->getFreeCollection()->isTouchEnabled());
    EXPECT_EQ(dialog->getFreeCollection()->getMaxWidth(), width);
    // Until setState is called there is no state to hand back.
    EXPECT_EQ(dialog->getState(), nullptr);
}

TEST_F(EditorDialogTest, ADealShowsThirteenCardsAPanelAndAnEmptyPool) {
    const State state = dealt(4);
    dialog->setState(state);
    for (unsigned seat = 0; seat < EditorDialog::SeatCount; ++seat) {
        EXPECT_EQ(dialog->getPlayerInfo(seat)->getCollection(), state.getCollection(seat));
        EXPECT_TRUE(dialog->getPlayerInfo(seat)->isVisible());
    }
    // Four hands of 13 make up the 52 cards, so nothing is left over for the pool.
    EXPECT_TRUE(dialog->getFreeCollection()->getCollection().isEmpty());
    expectViewsFollowTheCards();
}

TEST_F(EditorDialogTest, ThePoolHoldsThePlayedCardsAndAFinishedSeatIsHidden) {
    const State state = withAFinishedSeat(12);
    dialog->setState(state);
    // The expected pool is worked out from the state alone, as the deck less the four hands, so it
    // does not lean on the EditorHands code under test.
    CardCollection pool = EditorHands::fullDeck();
    for (unsigned seat = 0; seat < EditorDialog::SeatCount; ++seat) {
        pool.erase(state.getCollection(seat));
        EXPECT_EQ(dialog->getPlayerInfo(seat)->isVisible(), !state.isFinished(seat))
            << "seat " << seat;
    }
    // Makes sure cards were really played, or the comparison below could pass with two empty
    // pools.
    EXPECT_FALSE(pool.isEmpty());
    EXPECT_EQ(dialog->getFreeCollection()->getCollection(), pool);
    expectViewsFollowTheCards();
}

TEST_F(EditorDialogTest, MovesKeepTheDeckCompleteAndLeaveTheStateAsGiven) {
    const State state = dealt(8);
    dialog->setState(state);
    // Taken before the first move, to compare with the dialog's state at the end.
    const auto before = saved(state);

    // Three of seat 1's cards to the pool.
    PlayerInfo* seat1 = dialog->getPlayerInfo(1);
    // The first, a middle and the last of the 13 cards, so both ends of the hand are covered.
    const CardCollection sent(state.getCollection(1)[0], state.getCollection(1)[4],
                              state.getCollection(1)[12]);
    select(seat1->getCardSpriteCollection(), sent);
    EXPECT_EQ(seat1->getSelectedCollection(), sent);
    seat1->onRemoveButtonPressed();
    EXPECT_EQ(seat1->getCollection().getSize(), 10u);
    EXPECT_EQ(dialog->getFreeCollection()->getCollection(), sent);
    expectViewsFollowTheCards();

    // Seat 2 gathers a card of seat 0, one of its own and two of the pool.
    PlayerInfo* seat2 = dialog->getPlayerInfo(2);
    // The edits leave the local state alone, so it still lists the dealt hands. Seats 0 and 2 have
    // not been touched yet, and these indexes match what their panels show.
    const CardCollection fromSeat0(state.getCollection(0)[3]);
    const CardCollection own(state.getCollection(2)[7]);
    // Skips sent[1], which must then be the one card left in the pool.
    const CardCollection fromPool(sent[0], sent[2]);
    select(dialog->getPlayerInfo(0)->getCardSpriteCollection(), fromSeat0);
    select(seat2->getCardSpriteCollection(), own);
    select(dialog->getFreeCollection(), fromPool);
    seat2->onAddButtonPressed();
    // One card from seat 0 and two from the pool join the 13. Seat 2's own selected card must
    // neither be counted again nor be lost, so the size is 16 and not 17.
    EXPECT_EQ(seat2->getCollection().getSize(), 13u + 1 + 2);
    EXPECT_TRUE(seat2->getCollection().contain(own));
    EXPECT_TRUE(seat2->getSelectedCollection().isEmpty()) << "moved cards arrive unselected";
    EXPECT_EQ(dialog->getPlayerInfo(0)->getCollection().getSize(), 12u);
    EXPECT_EQ(dialog->getFreeCollection()->getCollection(), CardCollection(sent[1]));
    expectViewsFollowTheCards();

    // Gathering with nothing selected changes nothing.
    const EditorHands::Hands hands = dialog->getHands().getHands();
    // Relies on the gathering before it: the selected cards of seat 0 and the pool have moved, and
    // seat 2's selection was found empty, so no view has a selected card left.
    dialog->getPlayerInfo(3)->onAddButtonPressed();
    EXPECT_EQ(dialog->getHands().getHands(), hands);
    expectViewsFollowTheCards();

    // Runs frames first, so that work the moves left for later frames is done before the state is
    // compared.
    for (int i = 0; i < 40; ++i) {
        frame();
    }
    ASSERT_NE(dialog->getState(), nullptr);
    EXPECT_EQ(saved(*dialog->getState()), before) << "the edits are not applied";
}

TEST_F(EditorDialogTest, TheBackButtonHidesTheDialog) {
    dialog->setState(dealt(2));
    dialog->show(ux::dialog::Dialog::TopLevel);
    // Gives the dialog frames to open before the tree's level is read, and again to close after
    // the back button.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    ux::dialog::DialogTree* tree = ux::dialog::DialogManager::getInstance().getCurrentTree();
    ASSERT_NE(tree, nullptr);
    // The level counts the open dialog: 1 while it is shown and 0 once it is hidden. The same tree
    // pointer is read both times.
    EXPECT_EQ(tree->getLevel(), 1u);
    dialog->onBackButtonPressed();
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(tree->getLevel(), 0u);
}

} // namespace
