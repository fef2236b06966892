// The notify dialog (a server notice and an update prompt) and the exit
// dialog over the table's background, in Vietnamese and in English, drawn
// headless into PNGs for people to look at ($THIRTEEN_SNAPSHOT_DIR/dialogs).

#include "GameDialogFixture.h"
#include "interfaces/home-scene/layer/ExitDialog.h"
#include "interfaces/home-scene/layer/NotifyDialog.h"
#include "stage/render/Sprite.h"

namespace {

using dialogtest::GameDialogTest;
using kartoval::Language;

struct Shot {
    const char* name;
    Language language;
};

class DialogSnapshot : public GameDialogTest, public ::testing::WithParamInterface<Shot> {
protected:
    void SetUp() override {
        GameDialogTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        switcher().changeLanguage(GetParam().language);
        stage::Sprite* table = stage::Sprite::create("background-0.jpg");
        ASSERT_NE(table, nullptr);
        table->setPosition({240, 160});
        scene->addChild(table);
        tableCorner = resourcetest::meanIn(*stage->draw(), 1, {0, 0, 20, 20});
    }

    stage::Color4B tableCorner;

    // Draws the shown dialog, writes the PNG and checks that the window's
    // corner is dimmed and the dialog's middle is not the table.
    void snap(const std::string& what) {
        runFrames(3);
        const auto image = stage->draw();
        ASSERT_NE(image, nullptr);
        const std::string name = "game-dialogs-" + what + "-" + GetParam().name + ".png";
        EXPECT_TRUE(image->saveToFile(snapshotPath(name).string()));
        // The corner is the table under the backdrop's 100/255 of black; the
        // middle is the dialog.
        const stage::Color4B dimmed = resourcetest::meanIn(*image, 1, {0, 0, 20, 20});
        EXPECT_NEAR(dimmed.g, tableCorner.g * 155 / 255, 3);
        EXPECT_NE(resourcetest::meanIn(*image, 1, {230, 150, 20, 20}).b, dimmed.b);
    }
};

TEST_P(DialogSnapshot, ServerNotice) {
    kartoval::NotifyDialog* dialog = kartoval::NotifyDialog::openNode();
    ASSERT_NE(dialog, nullptr);
    dialog->setUrl("https://example.com/news");
    dialog->setDescrition(GetParam().language == Language::English
                              ? "The tables close tonight from 23:00 to 23:30 for maintenance."
                              : "Bàn chơi tạm đóng từ 23:00 đến 23:30 tối nay để bảo trì.");
    dialog->show(ux::dialog::Dialog::TopLevel);
    snap("notice");
}

TEST_P(DialogSnapshot, UpdatePrompt) {
    kartoval::NotifyDialog* dialog = kartoval::NotifyDialog::openNode();
    ASSERT_NE(dialog, nullptr);
    dialog->setUrl("https://example.com/store");
    dialog->setMustUpdate(false);
    dialog->show(ux::dialog::Dialog::TopLevel);
    snap("update");
}

TEST_P(DialogSnapshot, ExitDialog) {
    kartoval::ExitDialog* dialog = kartoval::ExitDialog::openNode();
    ASSERT_NE(dialog, nullptr);
    dialog->show(ux::dialog::Dialog::TopLevel);
    snap("exit");
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogSnapshot,
                         ::testing::Values(Shot{"vi", Language::Vietnamese},
                                           Shot{"en", Language::English}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
