// The developer console: the ten-touch sequence that alone opens and closes
// it, its commands, and the chip command saturating.

#include "HomeFixture.h"
#include "UXConsole.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

using kartoval::SceneBase;
namespace data = kartoval::data;

// The sum is held between 0 and LLONG_MAX at both ends. 100 - 500 would be -400 and gives 0, while
// LLONG_MAX - 10 + 5000 would pass the top by 4990 and gives LLONG_MAX. The last row would wrap
// below LLONG_MIN in plain addition.
TEST(ConsoleRules, ChipsSaturate) {
    const struct {
        long long balance;
        int amount;
        long long result;
    } rows[] = {{1000, 5000, 6000},
                {1000, -500, 500},
                {100, -500, 0},
                {LLONG_MAX - 10, 5000, LLONG_MAX},
                {LLONG_MAX, INT_MAX, LLONG_MAX},
                {0, INT_MIN, 0},
                {LLONG_MIN, -1, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(SceneBase::addChipsSaturating(row.balance, row.amount), row.result)
            << row.balance << " + " << row.amount;
    }
}

class Console : public hometest::AtHome {
protected:
    // Ten taps that alternate left and right: even k hits x 25, odd k hits x 455. The run starts
    // left and ends right, and the same run serves to open and to close.
    static void touchSequence() {
        for (int k = 0; k < 10; ++k) {
            kartoval::HeadlessDriver::tap(k % 2 == 0 ? 25 : 455, 160);
        }
    }
};

// The console node exists just while the flag is on: null at first, present after one run, null
// again after the second.
TEST_F(Console, TheSequenceTogglesItAndNothingElseOpensIt) {
    EXPECT_EQ(home->getZones()[0], stage::Vec2(25, 160));
    EXPECT_EQ(home->getZones()[1], stage::Vec2(455, 160));
    EXPECT_EQ(home->getConsole(), nullptr);
    touchSequence();
    EXPECT_TRUE(SceneBase::isConsoleEnabled());
    ASSERT_NE(home->getConsole(), nullptr);
    touchSequence();
    EXPECT_FALSE(SceneBase::isConsoleEnabled());
    EXPECT_EQ(home->getConsole(), nullptr);
}

// The position carries over from row to row, so the order of rows matters. A touch 25 points off
// on both axes, such as (0, 135), still counts; (480, 200) is 40 too high and does not. A touch in
// the wrong zone gives 0, not 1, even when it hits the left zone that starts a run, as the last
// row shows.
TEST_F(Console, AWrongTouchRestartsTheSequence) {
    const struct {
        stage::Vec2 at;
        unsigned position;
    } steps[] = {{{25, 160}, 1},   {{455, 160}, 2}, {{240, 160}, 0}, {{0, 135}, 1},
                 {{455, 185}, 2},  {{455, 160}, 0}, {{50, 185}, 1},  {{480, 200}, 0}, {{25, 160}, 1},  {{25, 160}, 0}};
    for (const auto& step : steps) {
        home->onTapEnded(step.at);
        EXPECT_EQ(home->getSequencePosition(), step.position) << step.at.x << "," << step.at.y;
    }
}

// Commands match in any letter case, and a number is read up to its first other character: "12abc"
// adds 12, so 5500 becomes 5512.
TEST_F(Console, Commands) {
    touchSequence();
    ux::Console* console = home->getConsole();
    ASSERT_NE(console, nullptr);
    setMoney(1000);
    EXPECT_TRUE(console->processLine("add money 5000"));
    EXPECT_EQ(money(), 6000);
    EXPECT_TRUE(console->processLine("ADD MONEY -500"));
    EXPECT_EQ(money(), 5500);
    EXPECT_TRUE(console->processLine("add money 12abc"));
    EXPECT_EQ(money(), 5512);
    // A missing number, a word, a number beyond int and an unknown command are each refused, and
    // must leave the balance alone.
    for (const char* line : {"add money", "add money lots", "add money 99999999999", "money 5"}) {
        EXPECT_FALSE(console->processLine(line)) << line;
    }
    EXPECT_EQ(money(), 5512);
    EXPECT_TRUE(console->processLine("enable dev mode"));
    EXPECT_TRUE(ux::get<data::DeveloperModeInfo>());
    EXPECT_TRUE(console->processLine("Disable Dev Mode"));
    EXPECT_FALSE(ux::get<data::DeveloperModeInfo>());
    EXPECT_TRUE(console->processLine("subscribe test channel"));
    setMoney(LLONG_MAX - 1);
    EXPECT_TRUE(console->processLine("add money 2147483647"));
    EXPECT_EQ(money(), LLONG_MAX);
}

// The flag is read through a static of SceneBase, so a home scene entered later must show the
// console without a second touch sequence.
TEST_F(Console, ShownAgainWhenTheHomeSceneReturns) {
    touchSequence();
    ASSERT_TRUE(enterHome());
    runFrames(40);
    EXPECT_NE(home->getConsole(), nullptr);
}

} // namespace
