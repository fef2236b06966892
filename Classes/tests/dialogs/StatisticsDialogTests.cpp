// The statistics dialog read from its shipped scene file: four rows of the
// stored counters in order and in place, the largest counter in full, rows
// rebuilt without duplicates when shown again, names that follow a language
// switch while the numbers stay, and its close button and back key.

#include "MenusFixture.h"
#include "UXData.h"
#include "common/MultilingualLabel.h"
#include "components/DataIds.h"
#include "interfaces/home-scene/layer/StatisticsDialog.h"
#include "stage/ui/Text.h"

#include <gtest/gtest.h>

namespace {

using kartoval::Language;
using kartoval::StatisticsDialog;
using Strings = std::vector<std::string>;
namespace data = kartoval::data;

// Opens the statistics dialog over chosen counters and compares its rows, each a pair of a
// translated name and a plain number. The two helpers flatten the rows into lists of keys and
// numbers, so one comparison covers content, order and count. The numbers are taken from the store
// when the dialog is shown and the names follow the current language, so counters are set before
// opening and a language switch may come after it.
class StatisticsDialogTest : public gametest::MenusTest {
protected:
    stage::RefPtr<StatisticsDialog> open() { return shown(StatisticsDialog::openNode()); }
    static Strings keysOf(const StatisticsDialog& dialog) {
        Strings keys;
        for (const auto& row : dialog.getRows()) {
            keys.push_back(row.first->getKey());
        }
        return keys;
    }
    static Strings numbersOf(const StatisticsDialog& dialog) {
        Strings numbers;
        for (const auto& row : dialog.getRows()) {
            numbers.push_back(row.second->getString());
        }
        return numbers;
    }
};

// The order is that of the rows from top to bottom.
const Strings kKeys{"statistics_dialog_wins", "statistics_dialog_losses",
                    "statistics_dialog_chopped_twos", "statistics_dialog_instant_wins"};

TEST_F(StatisticsDialogTest, FourRowsOfZeroesInPlace) {
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(keysOf(*dialog), kKeys);
    // Also shows that a counter which was not stored yet reads as zero and not as an empty text.
    EXPECT_EQ(numbersOf(*dialog), Strings(4, "0"));
    EXPECT_EQ(journal, Strings{"screen Statistics dialog"});
    // Centred on the window's middle, 40 apart; names from 90, numbers to 390.
    const float rows[] = {220, 180, 140, 100};
    for (size_t i = 0; i < dialog->getRows().size(); ++i) {
        const auto& [name, number] = dialog->getRows()[i];
        EXPECT_EQ(name->getPosition(), stage::Vec2(90, rows[i])) << i;
        EXPECT_EQ(number->getPosition(), stage::Vec2(390, rows[i])) << i;
        // Names are anchored at their left edge and numbers at their right, so a longer number
        // grows to the left and the column stays aligned at 390.
        EXPECT_EQ(name->getAnchorPoint(), stage::Vec2(0, 0.5f));
        EXPECT_EQ(number->getAnchorPoint(), stage::Vec2(1, 0.5f));
        EXPECT_EQ(name->getFontSize(), StatisticsDialog::FontSize);
    }
}

TEST_F(StatisticsDialogTest, CountersShowAsStoredUpToTheLargest32BitValue) {
    // Both of the first two values exceed the signed 32-bit range: formatted as signed they would
    // show as -1 and -2147483648.
    ux::set<data::WinsInfo>(4294967295u);
    ux::set<data::LossesInfo>(2147483648u);
    ux::set<data::TwosChoppedInfo>(17);
    ux::set<data::InstantWinsInfo>(1);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(numbersOf(*dialog), (Strings{"4294967295", "2147483648", "17", "1"}));
}

TEST_F(StatisticsDialogTest, ShownAgainItRebuildsTheRowsWithoutDuplicates) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // Counted before hiding, since rows left behind by a second showing would raise the number of
    // children even if getRows() still held four.
    const size_t children = dialog->getChildren().size();
    dialog->hide();
    runFrames(30);
    // Changed while hidden, so the new number proves that the rows are read again and not merely
    // kept.
    ux::set<data::LossesInfo>(3);
    dialog->show(ux::dialog::Dialog::TopLevel);
    runFrames(30);
    EXPECT_EQ(dialog->getRows().size(), 4u);
    EXPECT_EQ(dialog->getChildren().size(), children);
    EXPECT_EQ(numbersOf(*dialog), (Strings{"0", "3", "0", "0"}));
}

TEST_F(StatisticsDialogTest, ALanguageSwitchChangesTheNamesButNotTheNumbers) {
    switcher().changeLanguage(Language::Vietnamese);
    ux::set<data::WinsInfo>(12);
    const auto dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getRows()[0].first->getText(), "Số ván thắng");
    // Changed while the dialog is open. The row must still say 12 after the language switch, which
    // renders the names anew without reading the counters.
    ux::set<data::WinsInfo>(13);
    switcher().changeLanguage(Language::English);
    Strings names;
    for (const auto& row : dialog->getRows()) {
        names.push_back(row.first->getText());
    }
    EXPECT_EQ(names, (Strings{"Wins", "Losses", "Twos chopped", "Instant wins"}));
    EXPECT_EQ(numbersOf(*dialog), (Strings{"12", "0", "0", "0"}));
}

TEST_F(StatisticsDialogTest, TheCloseButtonAndTheBackKeyClickAndClose) {
    auto dialog = open();
    ASSERT_TRUE(dialog);
    // A missing button or one of another kind gives null here, which click() reports as a failure.
    auto* closeButton = dynamic_cast<stage::ui::Widget*>(dialog->getChildByName("closeButton"));
    gametest::click(closeButton);
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(playedEffects(), Strings{"button_click.mp3"});
    // Forgets the first click, so the back key has to produce its own.
    recorder->clear();

    dialog = open();
    ASSERT_TRUE(dialog);
    pressBack();
    runFrames(30);
    EXPECT_EQ(openDialogs(), 0u);
    EXPECT_EQ(playedEffects(), Strings{"button_click.mp3"});
}

} // namespace
