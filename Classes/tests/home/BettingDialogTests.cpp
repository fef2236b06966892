// The betting dialog: tables enabled by the balance, the rooms, the choice
// stored and the table opened, and no table opened that the user cannot pay
// for, whatever the path.

#include "HomeFixture.h"
#include "interfaces/home-scene/layer/BettingDialog.h"
#include "stage/ui/Button.h"
#include "stage/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using kartoval::BettingDialog;
namespace data = kartoval::data;

// Checks which betting tables a balance opens, how rooms replace one another, and what choosing a
// table stores and starts. A table is named by one index from 0 to 11 across the rooms, and the
// same index finds its button, is stored as the choice and sets the stake. Tests set the balance
// before opening the dialog, which then enables the buttons it covers. Choosing goes through
// select() directly, so its own check of balance and index is tested apart from the disabled
// buttons.
TEST(BettingNames, TableButtonNamesToIndices) {
    const struct {
        const char* name;
        int index;
    } rows[] = {{"btnRoom1Table1", 0}, {"btnRoom1Table3", 2}, {"btnRoom4Table2", 10},
                {"btnRoom4Table3", 11}, {"btnRoom5Table1", -1}, {"btnRoom1Table4", -1},
                {"btnRoom0Table1", -1}, {"btnRoom1Table", -1},  {"xbtnRoom1Table1", -1}};
    // Three tables to a room: room 4, table 2 gives (4 - 1) * 3 + (2 - 1) = 10. The whole name
    // must match, so a prefix, a missing number or one out of range gives -1.
    for (const auto& row : rows) {
        EXPECT_EQ(BettingDialog::tableIndexOf(row.name), row.index) << row.name;
    }
}

class Betting : public hometest::HomeTest {
protected:
    stage::RefPtr<BettingDialog> openShown() {
        stage::RefPtr<BettingDialog> dialog(BettingDialog::openNode(false));
        EXPECT_TRUE(dialog);
        dialog->show(ux::dialog::Dialog::TopLevel);
        runFrames(30);
        return dialog;
    }
    // One character per table, in index order: "111100000000" means that tables 0 to 3 can be
    // chosen.
    static std::string enabledTables(BettingDialog* dialog) {
        std::string flags;
        for (unsigned index = 0; index < 12; ++index) {
            flags += dialog->getTableButton(index)->isEnabled() ? '1' : '0';
        }
        return flags;
    }
};

TEST_F(Betting, TablesEnabledByBalance) {
    const struct {
        long long balance;
        const char* enabled;
    } rows[] = {{0, "000000000000"},          {999, "000000000000"},
                {1000, "100000000000"},       {20000, "111100000000"},
                {69999, "111110000000"},      {4999999, "111111111110"},
                {5000000, "111111111111"},    {9000000000000LL, "111111111111"}};
    // The rows stand on both sides of a limit: 999 opens nothing and 1000 the first table, 4999999
    // leaves out the last table and 5000000 opens it.
    for (const auto& row : rows) {
        setMoney(row.balance);
        auto dialog = openShown();
        EXPECT_EQ(enabledTables(dialog.get()), row.enabled) << row.balance;
        EXPECT_EQ(dialog->getMoneyLabel()->getString(), kartoval::formatMoney(row.balance));
        dialog->hide();
        runFrames(30);
    }
}

TEST_F(Betting, RoomsAndReturn) {
    auto dialog = openShown();
    EXPECT_TRUE(dialog->getMainNode()->isVisible());
    EXPECT_FALSE(dialog->getReturnButton()->isVisible());
    dialog->showRoom(3);
    dialog->showRoom(0);
    dialog->showRoom(1);
    // Several rooms were asked for in turn, and just the last one may stay visible.
    for (unsigned room = 0; room <= 4; ++room) {
        EXPECT_EQ(dialog->getRoomNode(room)->isVisible(), room == 1) << room;
    }
    EXPECT_TRUE(dialog->getReturnButton()->isVisible());
}

TEST_F(Betting, ChoosingATableStoresItAndOpensANewCountCardGame) {
    setMoney(5000000);
    auto dialog = openShown();
    dialog->select(10);
    EXPECT_EQ(ux::get<data::ChosenTableInfo>(), 10u);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_TRUE(tables[0].newGame);
    EXPECT_EQ(tables[0].mode, engine::thirteen::PointMode::CountCard);
}

TEST_F(Betting, AnUnaffordableOrUnknownTableIsNeverOpened) {
    // One short of the 20000 at which table 3 becomes enabled.
    setMoney(19999);
    ux::set<data::ChosenTableInfo>(1u);
    auto dialog = openShown();
    dialog->select(3);
    // 12 is the first index past the last table. A huge one must be refused as well, before it is
    // used to look anything up.
    dialog->select(12);
    dialog->select(4000000000u);
    EXPECT_TRUE(tables.empty());
    EXPECT_EQ(ux::get<data::ChosenTableInfo>(), 1u) << "nothing stored";
}

TEST_F(Betting, TheStoredIndexIsClamped) {
    ux::set<data::ChosenTableInfo>(77u);
    // 77 is brought down to 11, the last of the twelve tables, while a valid 4 passes unchanged.
    EXPECT_EQ(kartoval::storedStakeIndex(), 11u);
    ux::set<data::ChosenTableInfo>(4u);
    EXPECT_EQ(kartoval::storedStakeIndex(), 4u);
}

} // namespace
