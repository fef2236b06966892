/*
 * Drives an edit box by taps and by direct calls for typing, deleting and submitting, and checks
 * its text and the callbacks it makes. A delegate writes the callbacks into one list, which shows
 * their order as well as their arguments. The tests share one box, 200 x 50 and centred at (240,
 * 160), added to the scene during set-up.
 */
#include "WidgetFixture.h"
#include "stage/render/Label.h"
#include "stage/render/Scale9Sprite.h"
#include "stage/ui/EditBox.h"

#include <string>
#include <vector>

namespace {

using namespace stage;
using stage::ui::EditBox;
using stage::ui::EditBoxDelegate;
using stagetest::WidgetTest;

class Journal : public EditBoxDelegate {
public:
    void onEditingBegan(EditBox*) override { log.push_back("began"); }
    void onEditingEnded(EditBox*) override { log.push_back("ended"); }
    void onTextChanged(EditBox*, const std::string& text) override {
        log.push_back("changed " + text);
    }
    void onReturn(EditBox* box) override {
        log.push_back("return " + box->getText());
        // Clearing the box here shows that a delegate may change the text during the callback. The
        // line is logged first, as it would otherwise be lost.
        box->setText("");
    }
    void onEditingEndedWithAction(EditBox*, EndAction action) override {
        log.push_back(action == EndAction::Return ? "ended by return" : "ended otherwise");
    }
    std::vector<std::string> log;
};

class EditBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        box = EditBox::create({200, 50}, Scale9Sprite::create("pictures/grey.png"));
        box->setPosition({240, 160});
        box->setDelegate(&journal);
        scene->addChild(box);
    }

    EditBox* box = nullptr;
    Journal journal;
};

TEST_F(EditBoxTest, ATapStartsEditingAndReturnHandsTheLineOver) {
    tap({240, 160});
    EXPECT_TRUE(box->isEditing());
    box->insertText("add ");
    box->insertText("money 500");
    box->submit();
    EXPECT_FALSE(box->isEditing());
    // Each change reports the whole text so far, not the piece just inserted. The delegate's own
    // clearing of the box adds no "changed" entry.
    EXPECT_EQ(journal.log,
              (std::vector<std::string>{"began", "changed add ", "changed add money 500",
                                        "return add money 500", "ended", "ended by return"}));
    EXPECT_EQ(box->getText(), "");
}

TEST_F(EditBoxTest, TheFlagAndModeShapeTypedText) {
    box->setInputMode(ui::EditBoxInputMode::SingleLine);
    box->setInputFlag(ui::EditBoxInputFlag::InitialCapsAllCharacters);
    // Single-line mode drops the line break, and the capitals flag raises the ASCII letters but
    // leaves "é" as it is.
    box->insertText("add\nmoney é1");
    EXPECT_EQ(box->getText(), "ADDMONEY é1");
    EXPECT_EQ(box->getLabel()->getString(), "ADDMONEY é1");
    box->deleteBackward(); // "1"
    box->deleteBackward(); // both bytes of "é"
    EXPECT_EQ(box->getText(), "ADDMONEY ");
}

TEST_F(EditBoxTest, AReplacedTouchListenerCancelsTheTapUntilRestored) {
    // Setting any listener, even null, takes the place of the one that starts editing on a tap.
    box->setTouchListener(nullptr);
    tap({240, 160});
    EXPECT_FALSE(box->isEditing());
    box->restoreTapToEdit();
    tap({240, 160});
    EXPECT_TRUE(box->isEditing());
    box->removeFromParent(); // leaving the scene ends the editing
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(journal.log.back(), "ended otherwise");
}

TEST_F(EditBoxTest, TheBackgroundCoversTheBox) {
    EXPECT_EQ(box->getBackground()->getContentSize(), Size(200, 50));
    // The box spans 140 to 340 by 135 to 185, so this point near its corner is grey only if the
    // picture was stretched.
    EXPECT_EQ(at(*frame(), 150, 140), Color4B(128, 128, 128, 255));
}

} // namespace
