// The developer console: lines split into upper-cased words, patterns with
// placeholders matched against them, pools tried in order, and the bar that
// drags without opening the keyboard and keeps working under dialogs.

#include "StageFixture.h"
#include "UXConsole.h"
#include "UXDialog.h"
#include "stage/events/EventDispatcher.h"
#include "stage/scene/Scene.h"

#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(ConsoleLine, SplitsAtRunsOfBlanksAndUpperCasesAsciiLetters) {
    EXPECT_EQ(ux::detail::splitCommandLine("add money 500"), (Words{"ADD", "MONEY", "500"}));
    // Tabs and the final newline count as blanks, and blanks at either end give no empty word.
    EXPECT_EQ(ux::detail::splitCommandLine("  add \t money   500\n"),
              (Words{"ADD", "MONEY", "500"}));
    EXPECT_EQ(ux::detail::splitCommandLine(""), Words{});
    // A line of nothing but blanks gives no words, just like an empty one.
    EXPECT_EQ(ux::detail::splitCommandLine(" \t\n"), Words{});
    // UTF-8 bytes are negative as plain chars; they pass through unchanged.
    EXPECT_EQ(ux::detail::splitCommandLine("thêm tiền"), (Words{"TH\xc3\xaaM", "TI\xe1\xbb\x81N"}));
    // The two bytes before the z are not valid UTF-8. They stay as they are, and the z after them
    // is still upper-cased.
    EXPECT_EQ(ux::detail::splitCommandLine("\xff\x80z"), Words{"\xff\x80Z"});
}

// The two pools the app gives its console, with what they heard.
class ConsoleTest : public stagetest::StageTest {
protected:
    // Both pools write to the one list heard, so a test sees which command ran without asking
    // which pool held it. The plain pool is added first and is therefore tried before the one for
    // money.
    void SetUp() override {
        StageTest::SetUp();
        scene = runScene();
        console = ux::Console::create();
        console->setPosition({240, 100});
        scene->addChild(console);
        auto plain = std::make_unique<ux::CommandPool<>>();
        for (const Words& pattern :
             {Words{"SUBSCRIBE", "TEST", "CHANNEL"}, Words{"ENABLE", "DEV", "MODE"},
              Words{"DISABLE", "DEV", "MODE"}, Words{"enable", "dev"}}) {
            // The pattern is captured by copy because the list the loop runs over is gone by the
            // time a line is processed.
            plain->addCommand(pattern, [this, pattern] { heard.push_back(pattern[0]); });
        }
        auto money = std::make_unique<ux::CommandPool<int>>();
        // The % stands for one word, which is converted to the pool's int before the handler is
        // called.
        money->addCommand({"ADD", "MONEY", "%"},
                          [this](const int& amount) { heard.push_back(std::to_string(amount)); });
        console->addCommandPool(std::move(plain))->addCommandPool(std::move(money));
    }

    // Clearing first makes the result hold just what this line caused; an empty result means that
    // no command ran.
    std::vector<std::string> runLine(const std::string& line) {
        heard.clear();
        console->processLine(line);
        return heard;
    }

    static void touch(stage::TouchPhase phase, stage::Vec2 at) {
        director().getEventDispatcher().dispatchTouch(phase, 1, at);
    }

    stage::Scene* scene = nullptr;
    ux::Console* console = nullptr;
    std::vector<std::string> heard;
};

TEST_F(ConsoleTest, LinesRunTheFirstCommandThatMatchesAndConverts) {
    struct Case {
        const char* line;
        Words heard;
    };
    const Case cases[] = {
        {"add money 500", {"500"}},
        {"ADD  MONEY\t-20", {"-20"}},
        {"add money 12x", {"12"}},     // the parse stops at the first non-digit
        {"add money abc", {}},         // not a number
        {"add money 99999999999", {}}, // beyond int
        {"add money", {}},             // too short
        {"add money 5 6", {}},         // too long
        {"enable dev mode", {"ENABLE"}},
        {"enable dev", {}}, // lower-case patterns never match
        {"subscribe test channel", {"SUBSCRIBE"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        // The quotes in the message keep an empty line or odd blanks visible when a case fails.
        EXPECT_EQ(runLine(c.line), c.heard) << '"' << c.line << '"';
    }
}

TEST_F(ConsoleTest, ALineThatOnePoolRefusesGoesToTheNext) {
    auto words = std::make_unique<ux::CommandPool<std::string, unsigned>>();
    words->addCommand({"ADD", "%", "%"}, [this](const std::string& what, const unsigned& count) {
        heard.push_back(what + " x" + std::to_string(count));
    });
    words->addCommand({"ADD", "%"}, [this](const std::string&, const unsigned&) {
        heard.push_back("never: one word for two arguments");
    });
    // Added last, this pool is asked after the two from SetUp.
    console->addCommandPool(std::move(words));
    // The money pool matches the words but cannot turn LOTS into an int, and this pool cannot turn
    // it into an unsigned, so nothing runs.
    EXPECT_EQ(runLine("add money lots"), Words{});
    EXPECT_EQ(runLine("add chips 3"), Words{"CHIPS x3"});
    // ADD % % would fit this line too, but the money pool comes earlier and ends the search.
    EXPECT_EQ(runLine("add money 3"), Words{"3"});
    EXPECT_EQ(runLine("add chips"), Words{});
}

// Submitting passes the box's text to the console and empties the box, whether or not a command
// was found for it.
TEST_F(ConsoleTest, ConfirmingTheLineRunsItAndClearsIt) {
    stage::ui::EditBox* box = console->getEditBox();
    box->setText("add money 250");
    box->submit();
    EXPECT_EQ(heard, Words{"250"});
    EXPECT_EQ(box->getText(), "");
    box->setText("no such thing");
    box->submit();
    EXPECT_EQ(box->getText(), "");
}

TEST_F(ConsoleTest, TheBarSpansTheWindowAndHangsItsEditBoxFromTheTop) {
    EXPECT_EQ(console->getContentSize().width, 480);
    EXPECT_EQ(console->getContentSize().height, 50);
    stage::ui::EditBox* box = console->getEditBox();
    EXPECT_EQ(box->getInputMode(), stage::ui::EditBoxInputMode::SingleLine);
    EXPECT_EQ(box->getInputFlag(), stage::ui::EditBoxInputFlag::InitialCapsAllCharacters);
    EXPECT_EQ(box->getReturnType(), stage::ui::KeyboardReturnType::Send);
    // Half of the bar's width of 480, and below it y equals the bar's height of 50, which is its
    // top edge.
    EXPECT_EQ(box->getPosition().x, 240);
    EXPECT_EQ(box->getPosition().y, 50);
}

// What decides is the length of a step: (2, 1) is about 2.2 points and still counts as a tap,
// while a step of 4 makes the touch a drag.
TEST_F(ConsoleTest, ATapOpensTheKeyboardAndADragMovesTheBarInstead) {
    stage::ui::EditBox* box = console->getEditBox();
    touch(stage::TouchPhase::Began, {240, 100});
    touch(stage::TouchPhase::Moved, {242, 101}); // a small step keeps the tap
    touch(stage::TouchPhase::Ended, {242, 101});
    EXPECT_TRUE(box->isEditing());
    // Without closing it here, the check after the drag would still see the keyboard that the tap
    // opened.
    box->closeKeyboard();

    touch(stage::TouchPhase::Began, {240, 100});
    touch(stage::TouchPhase::Moved, {240, 104}); // one step of 4 points is a drag
    touch(stage::TouchPhase::Ended, {240, 104});
    EXPECT_FALSE(box->isEditing());
    // The small step of the tap moved the bar as well: x is 240 + 2 and y is 100 + 1 + 4.
    EXPECT_FLOAT_EQ(console->getPosition().x, 242);
    EXPECT_FLOAT_EQ(console->getPosition().y, 105);

    touch(stage::TouchPhase::Began, {242, 105}); // a new touch re-arms the tap
    touch(stage::TouchPhase::Ended, {242, 105});
    EXPECT_TRUE(box->isEditing());
}

TEST_F(ConsoleTest, DialogsLeaveTheConsoleRunning) {
    auto* dialog = ux::dialog::Dialog::create();
    dialog->setContentSize({300, 200});
    dialog->show();
    runFrames(2);
    // If the scene were not paused, the checks below would say nothing about dialogs, so the test
    // stops here.
    ASSERT_TRUE(scene->isPaused());
    EXPECT_FALSE(console->isPaused());
    EXPECT_FALSE(console->getEditBox()->isPaused());
    touch(stage::TouchPhase::Began, {240, 100});
    touch(stage::TouchPhase::Ended, {240, 100});
    EXPECT_TRUE(console->getEditBox()->isEditing());
    EXPECT_EQ(runLine("add money 1"), Words{"1"});
}

} // namespace
